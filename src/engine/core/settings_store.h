#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace kv::engine {

/// The persistent key-value settings of the device: each key holds a whole number or a text. It lives in an SQLite
/// file of the persistent data folder, so values survive restarts; every write is its own transaction, so nothing
/// needs an explicit save. Main thread only.
class SettingsStore {
public:
    /// Opens "settings.sqlite" in the running engine's data folder, or a store in memory when the engine has none.
    SettingsStore();
    /// Opens or makes the store file at path; an empty path keeps the store in memory. A file that cannot be
    /// opened as a store is left untouched: the error is logged and the store keeps its values in memory.
    explicit SettingsStore(const std::filesystem::path& path);
    SettingsStore(const SettingsStore&) = delete;
    ~SettingsStore();

    bool HasKey(std::string_view key) const;
    /// The stored whole number, or the default when the key is absent or holds a text.
    int64_t GetInt(std::string_view key, int64_t defaultValue) const;
    /// The stored text, or the default when the key is absent or holds a number.
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    void SetInt(std::string_view key, int64_t value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);

    /// Whether the values reach a file (false when the store fell back to memory).
    bool persistent() const { return m_persistent; }

private:
    struct Statement;
    bool Open(const std::string& location);
    std::optional<int64_t> ReadInt(std::string_view key) const;
    std::optional<std::string> ReadText(std::string_view key) const;
    void Write(std::string_view key, const std::string* text, int64_t number);

    sqlite3* m_db = nullptr;
    bool m_persistent = false;
};

}  // namespace kv::engine
