#pragma once

#include <cstdint>
#include <functional>

namespace kv {

/// A high-resolution clock read in ticks of 100 nanoseconds. The path finder measures its time slices with it
/// (the engine's `Time::Ticks` unless a test hands in its own).
using TickClock = std::function<int64_t()>;

inline constexpr int64_t kTicksPerMillisecond = 10'000;

}  // namespace kv
