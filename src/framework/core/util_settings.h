#pragma once

#include <string>
#include <string_view>

/// The per-user stored settings. Every key a caller passes (the short key) is stored under the user's full key,
/// "<AppConst::UserId>_<key>", formed when the short key is first used and kept for the rest of the run, even when
/// the user changes.
namespace kv::Util {

/// The full key of a short key.
std::string GetKey(std::string_view key);
bool HasKey(std::string_view key);
/// The stored whole number; the default (-1 unless given) when absent or not a number.
int GetInt(std::string_view key, int defaultValue = -1);
/// Deletes the old value, then stores the number.
void SetInt(std::string_view key, int value);
/// The stored text; "" when absent or not a text.
std::string GetString(std::string_view key);
void SetString(std::string_view key, std::string_view value);
void RemoveData(std::string_view key);

}  // namespace kv::Util
