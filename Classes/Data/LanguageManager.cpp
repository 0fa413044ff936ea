#include "Data/LanguageManager.h"

#include <tinyxml2.h>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace {
LanguageManager* s_instance = nullptr;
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
    delete s_instance;   // the destructor clears s_instance
}

LanguageManager::~LanguageManager() {
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

bool LanguageManager::init() {
    parseXml(kLanguageFile);
    return true;   // an unreadable file still gives a working, empty table
}

std::string LanguageManager::getLanguagePath() const { return languagePath_; }

void LanguageManager::setLanguagePath(const std::string& path) { languagePath_ = path; }

const char* LanguageManager::getLocalStringByKey(const char* key) const {
    if (!key) {
        return kNotFoundText;
    }
    auto it = strings_.find(key);
    // Map nodes never move, so the pointer stays valid while the table lives.
    return it == strings_.end() ? kNotFoundText : it->second.c_str();
}

bool LanguageManager::parseXml(const std::string& path) {
    setLanguagePath(path);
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
            strings_[key] = value;   // a later entry replaces an earlier one
        }
    }
    return true;
}

bool LanguageManager::changLanguage() { return true; }
