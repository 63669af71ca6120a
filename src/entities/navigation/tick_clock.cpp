/*
 * Reads the monotonic steady clock, so changes to the wall time do not disturb measured intervals.
 */
#include "entities/navigation/tick_clock.h"

#include <chrono>

namespace kv {

int64_t SteadyTicks() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace kv
