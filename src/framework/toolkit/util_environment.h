#pragma once

#include <string>
#include <string_view>

/// What the scripts learn of the platform.
namespace kv::Util {

/// Always "Android": the servers know the client by that platform.
std::string GetPlatform();
/// Always "ZH_CN".
std::string GetLanguage();
/// False: the client does not run on Apple platforms.
bool isApplePlatform();
/// The battery charge as a fraction; 1 when it cannot be read.
float GetBatterLevel();
/// Profiling marks; they have no effect.
void BeginSample(std::string_view name);
void EndSample();

}  // namespace kv::Util
