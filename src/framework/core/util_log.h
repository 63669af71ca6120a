#pragma once

#include <string_view>

/// The toolkit shared by native code and scripts. Its members are spread over the layers, so that each layer has
/// what it needs without the layers above; the scripts see them all in one table.
namespace kv::Util {

/// Lines written only while the debug switch (AppConst::CanDebug) is set: to the engine log at their level, and
/// to the client log. Callers format their text first.
void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);

}  // namespace kv::Util
