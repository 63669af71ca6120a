#pragma once

#include <cstdint>
#include <functional>

namespace kv {

/// A high-resolution clock read in ticks of 100 nanoseconds. The path finder measures its time slices with it;
/// tests hand in their own.
using TickClock = std::function<int64_t()>;

inline constexpr int64_t kTicksPerMillisecond = 10'000;

/// The monotonic system clock in ticks of 100 nanoseconds.
int64_t SteadyTicks();

}  // namespace kv
