#pragma once
// StoredSettings: string and integer values by key, kept across runs in an
// SQLite file in the data directory.
//
// Every set is written at once in its own transaction, so a power cut or a
// killed process keeps every earlier value. A file that SQLite finds damaged
// or not a database is set aside (".corrupt", ".corrupt.1", ...) with one
// warning in the log and the store starts empty. Any other failure (a full
// disk, no permission, a lock held by another writer) leaves the file as it
// is: one warning, and the values live in memory for this run. Reads of a
// missing key answer the given default.
//
// Until open() is called the store lives in memory only.

#include <memory>
#include <string>

namespace engine {

class StoredSettings {
public:
    static StoredSettings* getInstance();
    // Closes the current store and opens (or creates) the file. False when
    // the values live in memory instead (see above).
    bool open(const std::string& filePath);
    void close();
    const std::string& getFilePath() const;

    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setStringForKey(const std::string& key, const std::string& value);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setIntegerForKey(const std::string& key, int value);
    bool hasKey(const std::string& key);
    void removeKey(const std::string& key);

    StoredSettings();
    ~StoredSettings();

private:
    struct Store;
    std::unique_ptr<Store> store_;
};

}  // namespace engine
