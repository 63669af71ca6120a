/*
 * Keeps settings in one SQLite table, in a file or, failing that, in memory. The constructor picks
 * the location and Open connects and makes the table; after that each call prepares, binds and
 * steps its own short-lived Statement on the shared connection. Reads filter by the stored type,
 * so a number and a text under the same key are never converted into each other. Failed writes are
 * logged, not reported to the caller.
 */
#include "engine/core/settings_store.h"

#include "base/log.h"
#include "engine/core/engine.h"

#include <sqlite3.h>

namespace kv::engine {
namespace {

constexpr const char* kFileName = "settings.sqlite";

std::filesystem::path DefaultLocation() {
    if (!Engine::Running() || Engine::Current().options().dataFolder.empty()) return {};
    return std::filesystem::path(Engine::Current().options().dataFolder) / kFileName;
}

}  // namespace

/// One prepared statement, finalized when it goes; keys and values are always bound, never spliced into the SQL.
struct SettingsStore::Statement {
    // A failed prepare leaves the handle null; stepping it then returns an error code, which
    // readers take as an absent key and writers log.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &handle, nullptr); }
    ~Statement() { sqlite3_finalize(handle); }
    void Bind(int index, std::string_view text) {
        // Parameter indexes start at 1. SQLITE_TRANSIENT makes SQLite copy the bytes, so the text
        // need not outlive this call.
        sqlite3_bind_text(handle, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    sqlite3_stmt* handle = nullptr;
};

SettingsStore::SettingsStore() : SettingsStore(DefaultLocation()) {}

SettingsStore::SettingsStore(const std::filesystem::path& path) {
    if (!path.empty()) {
        std::error_code ignored;
        // A failure here needs no handling of its own, because Open then fails and reports it.
        std::filesystem::create_directories(path.parent_path(), ignored);
        if (Open(path.string())) {
            m_persistent = true;
            return;
        }
        log::Error("settings store {} cannot be used; settings are kept in memory for this run", path.string());
    }
    Open(":memory:");
}

SettingsStore::~SettingsStore() { sqlite3_close(m_db); }

bool SettingsStore::Open(const std::string& location) {
    // Closes the handle of an earlier failed attempt, since SQLite can return one even when
    // opening fails. Closing null does nothing.
    sqlite3_close(m_db);
    m_db = nullptr;
    if (sqlite3_open_v2(location.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        log::Error("settings store: {}", m_db ? sqlite3_errmsg(m_db) : "out of memory");
        return false;
    }
    // Waits up to 1000 ms for another connection's lock before giving up.
    sqlite3_busy_timeout(m_db, 1000);
    char* error = nullptr;
    const char* schema = "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
    // SQLite reads the file lazily, so a file that is no database is usually noticed here rather
    // than at opening. The value column has no declared type and thus keeps integers and texts as
    // they were bound.
    if (sqlite3_exec(m_db, schema, nullptr, nullptr, &error) != SQLITE_OK) {
        log::Error("settings store: {}", error ? error : "cannot make the table");
        sqlite3_free(error);
        return false;
    }
    return true;
}

bool SettingsStore::HasKey(std::string_view key) const {
    Statement select(m_db, "SELECT 1 FROM settings WHERE key = ?1");
    select.Bind(1, key);
    return sqlite3_step(select.handle) == SQLITE_ROW;
}

std::optional<int64_t> SettingsStore::ReadInt(std::string_view key) const {
    // After SetString("volume", "5") the stored type is text, so GetInt("volume", 7) returns 7,
    // not 5.
    Statement select(m_db, "SELECT value FROM settings WHERE key = ?1 AND typeof(value) = 'integer'");
    select.Bind(1, key);
    if (sqlite3_step(select.handle) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(select.handle, 0);
}

std::optional<std::string> SettingsStore::ReadText(std::string_view key) const {
    Statement select(m_db, "SELECT value FROM settings WHERE key = ?1 AND typeof(value) = 'text'");
    select.Bind(1, key);
    if (sqlite3_step(select.handle) != SQLITE_ROW) return std::nullopt;
    // The text is fetched before its byte count, so that the count belongs to the UTF-8 form. The
    // pointer lasts only as long as the statement, hence the copy.
    auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(select.handle, 0));
    return std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(select.handle, 0)));
}

int64_t SettingsStore::GetInt(std::string_view key, int64_t defaultValue) const {
    return ReadInt(key).value_or(defaultValue);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto text = ReadText(key);
    return text ? *text : std::string(defaultValue);
}

// A non-null text is stored and the number ignored; with null the number is stored. Replacing the
// whole row lets a key change from one type to the other.
void SettingsStore::Write(std::string_view key, const std::string* text, int64_t number) {
    Statement upsert(m_db, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)");
    upsert.Bind(1, key);
    if (text)
        upsert.Bind(2, *text);
    else
        sqlite3_bind_int64(upsert.handle, 2, number);
    if (sqlite3_step(upsert.handle) != SQLITE_DONE)
        log::Error("settings store: {} was not stored: {}", key, sqlite3_errmsg(m_db));
}

void SettingsStore::SetInt(std::string_view key, int64_t value) { Write(key, nullptr, value); }

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    // The copy has a non-null data pointer even for a default-constructed view; a null pointer
    // would bind NULL, which the value column refuses.
    std::string text(value);
    Write(key, &text, 0);
}

void SettingsStore::DeleteKey(std::string_view key) {
    Statement remove(m_db, "DELETE FROM settings WHERE key = ?1");
    remove.Bind(1, key);
    // Deleting an absent key also ends in SQLITE_DONE and logs nothing.
    if (sqlite3_step(remove.handle) != SQLITE_DONE)
        log::Error("settings store: {} was not deleted: {}", key, sqlite3_errmsg(m_db));
}

}  // namespace kv::engine
