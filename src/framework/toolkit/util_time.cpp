#include "framework/toolkit/util_time.h"

#include "framework/core/time_scale_mgr.h"

#include <chrono>
#include <ctime>

namespace kv::Util {

int64_t GetTime() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

double GetCurrentTime() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    double utcMilliseconds = std::chrono::duration<double, std::milli>(now.time_since_epoch()).count();
    return utcMilliseconds + static_cast<double>(local.tm_gmtoff) * 1000.0;
}

float GetTimeScale() { return TimeScaleMgr::Instance().TimeScale(); }

}  // namespace kv::Util
