#pragma once
// LanguageManager: the tables of localised strings, one XML file per
// language. The zh-CN table is read the first time any screen asks for a
// text; another is read when the launcher switches to it (useLanguage), and
// every table read stays in memory, so a text handed out earlier stays valid
// for the rest of the run.
//
// File format: a root element of any name holding <string key="..." value="..."/>
// entries. The last entry with a given key wins; keys compare bytewise;
// whitespace inside values is kept as written. A missing or malformed zh-CN
// file leaves the table empty, and every look-up then answers kNotFoundText.
//
// Each table's own not-found text is its entry "key_not_found" (kNotFoundText
// when the table has none).

#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

class LanguageManager : public engine::Ref {
public:
    // The resource name of the default (zh-CN) language file.
    static constexpr const char* kLanguageFile = "localLanguage/projectLocalString_zhcn.xml";
    // The code of the default table, the one in use until a switch.
    static constexpr const char* kDefaultLanguage = "zh-CN";
    // Shown in place of a text whose key the table lacks, unless the table
    // has its own "key_not_found" entry.
    static constexpr const char* kNotFoundText = "未找到key对应的数据";
    // The key of a table's own not-found text.
    static constexpr const char* kNotFoundKey = "key_not_found";

    // The codes of the tables the package has, zh-CN first.
    static const std::vector<std::string>& tableCodes();
    // The resource name of a table's file ("localLanguage/projectLocalString_en.xml"),
    // or "" for a code that is not in tableCodes().
    static std::string tableFile(const std::string& code);

    // The single instance; the first call creates it and reads the zh-CN file.
    static LanguageManager* getInstance();
    // Forgets the instance so the next getInstance() reads the file again.
    // The launcher never calls it (the table lives for the whole run); tests
    // do, to start from a known file.
    static void destroyInstance();

    ~LanguageManager() override;

    virtual std::string getLanguagePath() const;
    virtual void setLanguagePath(const std::string& path);

    // The text for `key` in the table in use, valid for the rest of the run
    // (also after a switch); never null.
    const char* getLocalStringByKey(const char* key) const;
    // Reads a resource file into the table in use. False when it cannot be
    // read or parsed (the table is then left as it was).
    bool parseXml(const std::string& path);
    // Kept for callers of the single-language days: changes nothing, true.
    bool changLanguage();

    // Switches to the table of `code` (one of tableCodes()), reading its file
    // the first time. False, and the table in use unchanged, for an unknown
    // code or a file that cannot be read or holds no entry.
    bool useLanguage(const std::string& code);
    // The code of the table in use: "zh-CN" until a switch.
    const std::string& currentLanguage() const { return current_->code; }

    // Entries of the table in use (tests and diagnostics).
    size_t getStringCount() const { return current_->strings.size(); }

protected:
    LanguageManager();
    bool init();

private:
    struct Table {
        std::string code;
        std::string file;
        std::map<std::string, std::string> strings;
    };
    // Reads a resource file's entries into `strings`; false when it cannot.
    static bool readFile(const std::string& path, std::map<std::string, std::string>& strings);
    const char* notFoundText() const;

    std::string languagePath_;
    // Every table read, by code; map nodes never move, so their texts stay put.
    std::map<std::string, Table> tables_;
    Table* current_ = nullptr;
};

// The shown text for a key: LanguageManager::getInstance()->getLocalStringByKey.
inline const char* localText(const char* key) { return LanguageManager::getInstance()->getLocalStringByKey(key); }
