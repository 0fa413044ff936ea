#pragma once
// LanguageManager: the table of localised strings, read once from the
// package's XML file the first time any screen asks for a text.
//
// File format: a root element of any name holding <string key="..." value="..."/>
// entries. The last entry with a given key wins; keys compare bytewise;
// whitespace inside values is kept as written. A missing or malformed file
// leaves the table empty, and every look-up then answers kNotFoundText.

#include <map>
#include <string>

#include "engine/core/Ref.h"

class LanguageManager : public engine::Ref {
public:
    // The resource name of the one language file of the package.
    static constexpr const char* kLanguageFile = "localLanguage/projectLocalString_zhcn.xml";
    // Shown in place of a text whose key the table lacks.
    static constexpr const char* kNotFoundText = "未找到key对应的数据";

    // The single instance; the first call creates it and reads the file.
    static LanguageManager* getInstance();
    // Forgets the instance so the next getInstance() reads the file again.
    // The launcher never calls it (the table lives for the whole run); tests
    // do, to start from a known file.
    static void destroyInstance();

    ~LanguageManager() override;

    virtual std::string getLanguagePath() const;
    virtual void setLanguagePath(const std::string& path);

    // The text for `key`, valid for the rest of the run; never null.
    const char* getLocalStringByKey(const char* key) const;
    // Reads a resource file into the table. False when it cannot be read or
    // parsed (the table is then left as it was).
    bool parseXml(const std::string& path);
    // Only one language exists; kept for callers that ask to switch.
    bool changLanguage();

    // Entries read so far (tests and diagnostics).
    size_t getStringCount() const { return strings_.size(); }

protected:
    LanguageManager() = default;
    bool init();

private:
    std::string languagePath_;
    std::map<std::string, std::string> strings_;
};

// The shown text for a key: LanguageManager::getInstance()->getLocalStringByKey.
inline const char* localText(const char* key) {
    return LanguageManager::getInstance()->getLocalStringByKey(key);
}
