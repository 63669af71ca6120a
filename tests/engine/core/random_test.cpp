/*
 * Checks the engine's random numbers for repeatability, bounds and spread. Sequences are compared
 * as lists of 16 draws, while ranges are sampled many times from a fixed seed, so these loops give
 * the same result on every run. Whole numbers exclude their upper bound, whereas floats may reach
 * both ends.
 */
#include "engine/core/random.h"

#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace kv::engine {
namespace {

std::vector<int> Draws(Random& random, int count = 16) {
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) draws.push_back(random.Range(0, 1 << 30));
    return draws;
}

std::vector<int> EngineDraws(bool fixedStep) {
    Engine engine(EngineOptions{.fixedStep = fixedStep});
    // The engine above is found through Engine::Current(), so it has to live until the draws are
    // made.
    return Draws(Engine::Current().Service<Random>());
}

TEST(Random, TheFixedStepRepeatsARunAndTheClockDoesNot) {
    EXPECT_EQ(EngineDraws(true), EngineDraws(true));
    EXPECT_NE(EngineDraws(false), EngineDraws(false));
    Engine engine(EngineOptions{.fixedStep = true});
    EXPECT_EQ(engine.Service<Random>().seed(), Random::kFixedSeed);
}

TEST(Random, ASeedStartsItsSequenceAgain) {
    Random random(7);
    auto first = Draws(random);
    random.Seed(7);
    EXPECT_EQ(Draws(random), first);
    Random other(8);
    EXPECT_NE(Draws(other), first);
}

TEST(Random, WholeNumbersStayBelowTheirUpperBoundAndReachEveryValue) {
    Random random(1);
    const struct { int min, max; } cases[] = {{0, 4}, {-3, 2}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 3}};
    for (auto [min, max] : cases) {
        std::set<int> seen;
        for (int i = 0; i < 1000; ++i) {
            int value = random.Range(min, max);
            ASSERT_GE(value, min);
            ASSERT_LT(value, max);
            seen.insert(value);
        }
        // The range {-3, 2} must give exactly five values, -3 to 1. Widening to 64 bits keeps the
        // subtraction from overflowing.
        EXPECT_EQ(seen.size(), static_cast<size_t>(int64_t{max} - min)) << min << " to " << max;
    }
    // An empty or reversed whole-number range is no error: it yields min, here 5 both times.
    for (auto [min, max] : {std::pair{5, 5}, std::pair{5, 1}}) EXPECT_EQ(random.Range(min, max), min);
}

TEST(Random, NumbersStayWithinBothEndsInEitherOrder) {
    Random random(2);
    const struct { float min, max; } cases[] = {{0, 1}, {-2.5f, 0.1f}, {5, 1}, {3, 3}, {0.1f, 0.3f}};
    for (auto [min, max] : cases) {
        // The trackers start at the opposite ends, so only drawn values can move them. For {5, 1},
        // low is 1 and high is 5; least must come down to 1.04 and most climb to 4.96.
        float low = std::min(min, max), high = std::max(min, max), least = high, most = low;
        for (int i = 0; i < 2000; ++i) {
            float value = random.Range(min, max);
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
            least = std::min(least, value);
            most = std::max(most, value);
        }
        // Spread over the range, not stuck near one end.
        EXPECT_LE(least, low + (high - low) * 0.01f) << min << " to " << max;
        EXPECT_GE(most, high - (high - low) * 0.01f) << min << " to " << max;
    }
}

}  // namespace
}  // namespace kv::engine
