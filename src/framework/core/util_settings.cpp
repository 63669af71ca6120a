/*
 * Stores settings per user by turning each short key into a full key before it reaches the
 * engine's store. The formed keys are cached in an engine service, and every read, write and
 * removal goes through GetKey, so they agree on the key.
 */
#include "framework/core/util_settings.h"

#include "engine/core/engine.h"
#include "engine/core/settings_store.h"
#include "framework/core/app_const.h"

#include <limits>
#include <map>

namespace kv::Util {
namespace {

/// The full keys formed in this run, by short key.
struct CachedKeys {
    // The transparent comparison lets find take a string_view without building a string.
    std::map<std::string, std::string, std::less<>> cachedKey;
};

engine::SettingsStore& Store() { return engine::Engine::Current().Service<engine::SettingsStore>(); }

}  // namespace

std::string GetKey(std::string_view key) {
    auto& cache = engine::Engine::Current().Service<CachedKeys>().cachedKey;
    // A cached key wins over the current user: "volume" first used under user "7" stays "7_volume"
    // after UserId becomes "8".
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    std::string full = AppConst::Instance().UserId + "_" + std::string(key);
    cache.emplace(std::string(key), full);
    return full;
}

bool HasKey(std::string_view key) { return Store().HasKey(GetKey(key)); }

int GetInt(std::string_view key, int defaultValue) {
    auto value = Store().GetInt(GetKey(key), defaultValue);
    // The range is checked before narrowing: a stored 3000000000 gives the default instead of a
    // wrapped number.
    bool fits = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    return fits ? static_cast<int>(value) : defaultValue;
}

void SetInt(std::string_view key, int value) {
    auto full = GetKey(key);
    Store().DeleteKey(full);
    Store().SetInt(full, value);
}

std::string GetString(std::string_view key) { return Store().GetString(GetKey(key), ""); }

void SetString(std::string_view key, std::string_view value) {
    auto full = GetKey(key);
    Store().DeleteKey(full);
    Store().SetString(full, value);
}

void RemoveData(std::string_view key) { Store().DeleteKey(GetKey(key)); }

}  // namespace kv::Util
