#include "Classes/Data/LanguageManager.h"

#include <tinyxml2.h>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace {
LanguageManager* s_instance = nullptr;

struct TableName {
    const char* code;
    const char* suffix;  // of projectLocalString_<suffix>.xml
};
const TableName kTables[] = {
    {"zh-CN", "zhcn"}, {"en", "en"}, {"de", "de"}, {"fr", "fr"}, {"es", "es"},      {"it", "it"},
    {"pt-BR", "ptbr"}, {"ru", "ru"}, {"ja", "ja"}, {"ko", "ko"}, {"zh-TW", "zhtw"},
};
}  // namespace

const std::vector<std::string>& LanguageManager::tableCodes() {
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> all;
        for (const TableName& t : kTables) all.push_back(t.code);
        return all;
    }();
    return codes;
}

std::string LanguageManager::tableFile(const std::string& code) {
    for (const TableName& t : kTables) {
        if (code == t.code) {
            return std::string("localLanguage/projectLocalString_") + t.suffix + ".xml";
        }
    }
    return "";
}

LanguageManager* LanguageManager::getInstance() {
    if (!s_instance) {
        // Recorded before reading, so a look-up made while the file is being
        // read (a log hook, say) finds the instance instead of making another.
        s_instance = new LanguageManager();
        s_instance->init();
    }
    return s_instance;
}

void LanguageManager::destroyInstance() {
    delete s_instance;  // the destructor clears s_instance
}

LanguageManager::LanguageManager() {
    // The zh-CN table exists (maybe empty) from the start, so look-ups made
    // before or while its file is read have a table to search.
    Table& zh = tables_[kDefaultLanguage];
    zh.code = kDefaultLanguage;
    zh.file = kLanguageFile;
    current_ = &zh;
}

LanguageManager::~LanguageManager() {
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

bool LanguageManager::init() {
    parseXml(kLanguageFile);
    return true;  // an unreadable file still gives a working, empty table
}

std::string LanguageManager::getLanguagePath() const { return languagePath_; }

void LanguageManager::setLanguagePath(const std::string& path) { languagePath_ = path; }

const char* LanguageManager::notFoundText() const {
    auto it = current_->strings.find(kNotFoundKey);
    return it == current_->strings.end() ? kNotFoundText : it->second.c_str();
}

const char* LanguageManager::getLocalStringByKey(const char* key) const {
    if (!key) {
        return notFoundText();
    }
    auto it = current_->strings.find(key);
    // Map nodes never move, so the pointer stays valid while the table lives.
    return it == current_->strings.end() ? notFoundText() : it->second.c_str();
}

bool LanguageManager::parseXml(const std::string& path) {
    setLanguagePath(path);
    return readFile(path, current_->strings);
}

bool LanguageManager::readFile(const std::string& path, std::map<std::string, std::string>& strings) {
    auto* files = engine::FileUtils::getInstance();
    std::string fullPath = files->fullPathForResourceName(path);
    if (fullPath.empty()) {
        LUMO_LOGW("LanguageManager::parseXml: %s not found", path.c_str());
        return false;
    }
    std::optional<std::string> text = files->getStringFromFile(fullPath);
    if (!text) {
        LUMO_LOGW("LanguageManager::parseXml: cannot read %s", fullPath.c_str());
        return false;
    }

    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS) {
        LUMO_LOGW("LanguageManager::parseXml: %s: %s", fullPath.c_str(), doc.ErrorStr());
        return false;
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement();
    if (!root) {
        return false;
    }
    // The walk starts at the first "string" entry and then takes every
    // following element, whatever its name.
    for (const tinyxml2::XMLElement* entry = root->FirstChildElement("string"); entry;
         entry = entry->NextSiblingElement()) {
        const char* key = entry->Attribute("key");
        const char* value = entry->Attribute("value");
        if (key && value) {
            strings[key] = value;  // a later entry replaces an earlier one
        }
    }
    return true;
}

bool LanguageManager::changLanguage() { return true; }

bool LanguageManager::useLanguage(const std::string& code) {
    auto known = tables_.find(code);
    if (known != tables_.end()) {
        current_ = &known->second;
        setLanguagePath(current_->file);
        return true;
    }
    const std::string file = tableFile(code);
    if (file.empty()) {
        LUMO_LOGW("LanguageManager::useLanguage: no table for \"%s\"", code.c_str());
        return false;
    }
    std::map<std::string, std::string> strings;
    if (!readFile(file, strings) || strings.empty()) {
        LUMO_LOGW("LanguageManager::useLanguage: %s gives no texts, keeping %s", file.c_str(), current_->code.c_str());
        return false;
    }
    Table& table = tables_[code];
    table.code = code;
    table.file = file;
    table.strings = std::move(strings);
    current_ = &table;
    setLanguagePath(file);
    return true;
}
