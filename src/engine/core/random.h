#pragma once

#include <cstdint>
#include <random>

namespace kv::engine {

/// The running engine's random source, had as `Engine::Current().Service<Random>()`, so that nothing in the game
/// draws from the system. With the fixed step it starts from one fixed seed and a run repeats exactly; otherwise it
/// is seeded from the clock. Main thread only.
class Random {
public:
    static constexpr uint64_t kFixedSeed = 0x6b76'2d72'616e'646full;

    /// Seeded from the clock, or from kFixedSeed while the running engine has the fixed step.
    Random();
    explicit Random(uint64_t seed);

    /// Starts the sequence again from the seed.
    void Seed(uint64_t seed);
    uint64_t seed() const { return m_seed; }

    /// A whole number from min up to max - 1; min when the range is empty.
    int Range(int min, int max);
    /// A number from min to max, both ends included; the ends may come in either order.
    float Range(float min, float max);

private:
    std::mt19937_64 m_generator;
    uint64_t m_seed = 0;
};

}  // namespace kv::engine
