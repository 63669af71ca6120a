#pragma once

#include <cstdint>

/// Clocks for the scripts.
namespace kv::Util {

/// Milliseconds since 1970-01-01 00:00:00 UTC, the fraction cut off.
int64_t GetTime();
/// Milliseconds from 1970-01-01 00:00:00 to now on the device's local clock (its time-zone offset included).
double GetCurrentTime();
/// The base time scale of the game.
float GetTimeScale();

}  // namespace kv::Util
