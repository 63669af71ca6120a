#include "engine/core/random.h"

#include "engine/core/engine.h"

#include <algorithm>
#include <chrono>

namespace kv::engine {
namespace {

uint64_t StartingSeed() {
    if (Engine::Running() && Engine::Current().options().fixedStep) return Random::kFixedSeed;
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

Random::Random() : Random(StartingSeed()) {}

Random::Random(uint64_t seed) { Seed(seed); }

void Random::Seed(uint64_t seed) {
    m_seed = seed;
    m_generator.seed(seed);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    return static_cast<int>(std::uniform_int_distribution<int64_t>(min, int64_t{max} - 1)(m_generator));
}

float Random::Range(float min, float max) {
    // A whole number of steps from 0 to 2^24 inclusive, so that both ends can come up; a float has 24 bits of
    // precision, so no finer step could be told apart between 0 and 1.
    constexpr uint32_t kSteps = 1u << 24;
    uint32_t step = std::uniform_int_distribution<uint32_t>(0, kSteps)(m_generator);
    double fraction = static_cast<double>(step) / kSteps;
    auto value = static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * fraction);
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

}  // namespace kv::engine
