#include "engine/core/StoredSettings.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// One row per key. The value column keeps SQLite's own type, so an integer
// stays an integer and a text stays a text.
const char* kSchema = "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value)";

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The primary result code of a statement run for its effect.
int run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) & 0xff; }

// SQLITE_OK when the integrity check answers "ok", SQLITE_CORRUPT when it
// finds damage, and the error when it could not run at all (a lock, an I/O
// error): only the middle case says anything about the file.
int quickCheck(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc & 0xff;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        rc = text && std::string(text) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
    } else {
        rc = (rc == SQLITE_DONE ? SQLITE_CORRUPT : rc) & 0xff;
    }
    sqlite3_finalize(stmt);
    return rc;
}

// What a failed open says about the file: only these mean it is damaged or
// not a database at all. A full disk, a missing permission or a lock held by
// another writer leave an intact file that must not be touched.
bool isCorruption(int rc) { return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB; }

// Opens the file and readies it: write-ahead log, every commit synced, the
// table present, the file intact. nullptr when any step fails, with the
// primary result code and the reason.
sqlite3* openFile(const std::string& path, int& rc, std::string& error) {
    sqlite3* db = nullptr;
    rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) & 0xff;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kSchema}) {
            rc = run(db, sql);
            if (rc != SQLITE_OK) break;
        }
        if (rc == SQLITE_OK) rc = quickCheck(db);
    }
    if (rc == SQLITE_OK) return db;
    error = db && sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return nullptr;
}

sqlite3* openMemory() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    exec(db, kSchema);
    return db;
}

// The first free name "<path>.corrupt", "<path>.corrupt.1", ... so that an
// earlier set-aside file is never overwritten.
std::string asideName(const std::string& path) {
    std::error_code ec;
    std::string name = path + ".corrupt";
    for (int n = 1; fs::exists(name, ec); ++n) name = path + ".corrupt." + std::to_string(n);
    return name;
}

// Moves the file and its journal files aside; the name of the moved file, or
// "" when it could not be moved (or there was nothing to move).
std::string moveAside(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return "";
    std::string aside = asideName(path);
    fs::rename(path, aside, ec);
    if (ec) return "";
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, aside + suffix, ignored);
    }
    return aside;
}

// A text that is wholly a decimal integer within int range.
bool parseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size() || value < INT_MIN || value > INT_MAX) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

}  // namespace

struct StoredSettings::Store {
    std::mutex mutex;
    sqlite3* db = nullptr;
    std::string path;  // "" while the store lives in memory

    Store() : db(openMemory()) {}
    ~Store() { sqlite3_close(db); }

    // A prepared statement with the key bound as ?1, finalized on scope exit.
    struct Statement {
        sqlite3_stmt* stmt = nullptr;
        Statement(sqlite3* handle, const char* sql, const std::string& key) {
            if (sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            }
        }
        ~Statement() { sqlite3_finalize(stmt); }
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        explicit operator bool() const { return stmt != nullptr; }
        bool nextRow() { return stmt && sqlite3_step(stmt) == SQLITE_ROW; }
        bool done() { return stmt && sqlite3_step(stmt) == SQLITE_DONE; }
    };

    // One statement, so one transaction: the value is there whole or not at all.
    Statement upsert(const std::string& key) {
        return Statement(db,
                         "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                         key);
    }
    Statement select(const std::string& key) { return Statement(db, "SELECT value FROM settings WHERE key = ?1", key); }
    void warnWriteFailed(const char* what, const std::string& key) {
        LUMO_LOGW("StoredSettings: %s \"%s\" failed: %s", what, key.c_str(), sqlite3_errmsg(db));
    }
};

StoredSettings* StoredSettings::getInstance() {
    static StoredSettings instance;
    return &instance;
}

StoredSettings::StoredSettings() : store_(std::make_unique<Store>()) {}
StoredSettings::~StoredSettings() = default;

bool StoredSettings::open(const std::string& filePath) {
    std::lock_guard<std::mutex> lock(store_->mutex);
    sqlite3_close(store_->db);
    store_->db = nullptr;
    store_->path.clear();

    int rc = SQLITE_OK;
    std::string error;
    sqlite3* db = openFile(filePath, rc, error);
    if (!db && isCorruption(rc)) {
        // Keep the damaged file for inspection and start a fresh one in its
        // place; if even that fails, run from memory for this session.
        std::string aside = moveAside(filePath);
        int retryRc = SQLITE_OK;
        std::string retryError;
        if (!aside.empty()) db = openFile(filePath, retryRc, retryError);
        if (db) {
            LUMO_LOGW("StoredSettings: %s could not be read (%s); moved it to %s, starting empty", filePath.c_str(),
                      error.c_str(), aside.c_str());
        } else {
            LUMO_LOGW("StoredSettings: cannot open %s (%s); settings are kept in memory only", filePath.c_str(),
                      error.c_str());
        }
    } else if (!db) {
        LUMO_LOGW(
            "StoredSettings: cannot open %s (%s); left it as it is, settings are kept in memory "
            "for this run",
            filePath.c_str(), error.c_str());
    }
    if (!db) {
        store_->db = openMemory();
        return false;
    }
    store_->db = db;
    store_->path = filePath;
    return true;
}

void StoredSettings::close() {
    std::lock_guard<std::mutex> lock(store_->mutex);
    sqlite3_close(store_->db);
    store_->db = openMemory();
    store_->path.clear();
}

const std::string& StoredSettings::getFilePath() const { return store_->path; }

std::string StoredSettings::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(store_->mutex);
    Store::Statement s = store_->select(key);
    if (!s.nextRow()) return defaultValue;
    int type = sqlite3_column_type(s.stmt, 0);
    if (type != SQLITE_TEXT && type != SQLITE_INTEGER) return defaultValue;
    // SQLite renders an integer as its decimal text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
    int bytes = sqlite3_column_bytes(s.stmt, 0);
    return text ? std::string(text, static_cast<size_t>(bytes)) : defaultValue;
}

void StoredSettings::setStringForKey(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(store_->mutex);
    Store::Statement s = store_->upsert(key);
    if (s) sqlite3_bind_text(s.stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (!s.done()) store_->warnWriteFailed("writing", key);
}

int StoredSettings::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard<std::mutex> lock(store_->mutex);
    Store::Statement s = store_->select(key);
    if (!s.nextRow()) return defaultValue;
    int value = defaultValue;
    if (sqlite3_column_type(s.stmt, 0) == SQLITE_INTEGER) {
        sqlite3_int64 stored = sqlite3_column_int64(s.stmt, 0);
        if (stored >= INT_MIN && stored <= INT_MAX) value = static_cast<int>(stored);
    } else if (sqlite3_column_type(s.stmt, 0) == SQLITE_TEXT) {
        // A text that is a whole number reads as that number; any other text
        // is not an integer and answers the default.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
        int parsed = 0;
        if (text && parseInt(text, parsed)) value = parsed;
    }
    return value;
}

void StoredSettings::setIntegerForKey(const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(store_->mutex);
    Store::Statement s = store_->upsert(key);
    if (s) sqlite3_bind_int(s.stmt, 2, value);
    if (!s.done()) store_->warnWriteFailed("writing", key);
}

bool StoredSettings::hasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(store_->mutex);
    return store_->select(key).nextRow();
}

void StoredSettings::removeKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(store_->mutex);
    Store::Statement s(store_->db, "DELETE FROM settings WHERE key = ?1", key);
    if (!s.done()) store_->warnWriteFailed("removing", key);
}

}  // namespace engine
