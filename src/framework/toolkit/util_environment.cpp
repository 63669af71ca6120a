/*
 * Answers platform and language questions with fixed values, reads the battery through the
 * BatteryLevel singleton and ignores profiling marks.
 */
#include "framework/toolkit/util_environment.h"

#include "framework/core/battery_level.h"

namespace kv::Util {

std::string GetPlatform() { return "Android"; }
std::string GetLanguage() { return "ZH_CN"; }
bool isApplePlatform() { return false; }
float GetBatterLevel() { return BatteryLevel::Instance().GetBatteryLevel(); }
void BeginSample(std::string_view) {}
void EndSample() {}

}  // namespace kv::Util
