/*
 * Checks the easing curves looked up by number or by EaseType against known values. A curve takes
 * a start, an end and a progress, and is sampled at both ends, at the middle and outside the range
 * from 0 to 1. Numbers without a curve give a null function, so callers have to test the result
 * before calling it.
 */
#include "engine/core/easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kv::engine {
namespace {

TEST(Easing, EveryCurveRunsFromStartToEndThroughItsMidpoint) {
    // The share of the way each curve has covered halfway through, worked out from its equation.
    const struct {
        EaseType type;
        float middle;
    } cases[] = {
        {EaseType::easeInQuad, 0.25f},         {EaseType::easeOutQuad, 0.75f},
        {EaseType::easeInOutQuad, 0.5f},       {EaseType::easeInCubic, 0.125f},
        {EaseType::easeOutCubic, 0.875f},      {EaseType::easeInOutCubic, 0.5f},
        {EaseType::easeInQuart, 0.0625f},      {EaseType::easeOutQuart, 0.9375f},
        {EaseType::easeInOutQuart, 0.5f},      {EaseType::easeInQuint, 0.03125f},
        {EaseType::easeOutQuint, 0.96875f},    {EaseType::easeInOutQuint, 0.5f},
        {EaseType::easeInSine, 0.2928932f},    {EaseType::easeOutSine, 0.7071068f},
        {EaseType::easeInOutSine, 0.5f},       {EaseType::easeInExpo, 0.03125f},
        {EaseType::easeOutExpo, 0.96875f},     {EaseType::easeInOutExpo, 0.5f},
        {EaseType::easeInCirc, 0.1339746f},    {EaseType::easeOutCirc, 0.8660254f},
        {EaseType::easeInOutCirc, 0.5f},       {EaseType::linear, 0.5f},
        {EaseType::spring, 1.0510158f},        {EaseType::easeInBounce, 0.234375f},
        {EaseType::easeOutBounce, 0.765625f},  {EaseType::easeInOutBounce, 0.5f},
        {EaseType::easeInBack, -0.0876975f},   {EaseType::easeOutBack, 1.0876975f},
        {EaseType::easeInOutBack, 0.5f},       {EaseType::easeInElastic, -0.015625f},
        {EaseType::easeOutElastic, 1.015625f}, {EaseType::easeInOutElastic, 0.5f},
    };
    // Stops the test if a row is missing, before the loop below reads past the table.
    ASSERT_EQ(std::size(cases), 32u);
    for (int i = 0; i < 32; ++i) {
        auto [type, middle] = cases[i];
        // Rows must stand in the order of the enum's values, because the index is also the ease
        // type's number.
        ASSERT_EQ(static_cast<int>(type), i);
        EasingFunction ease = EasingFor(type);
        ASSERT_NE(ease, nullptr) << i;
        EXPECT_NEAR(ease(2, 6, 0), 2, 1e-6f) << "ease type " << i;
        EXPECT_NEAR(ease(2, 6, 1), 6, 1e-6f) << "ease type " << i;
        // Scales the share to the range 2 to 6: easeInQuad gives 2 + 4 * 0.25 = 3, while
        // easeInBack dips below the start to about 1.65.
        EXPECT_NEAR(ease(2, 6, 0.5f), 2 + 4 * middle, 1e-5f) << "ease type " << i;
        EXPECT_NEAR(ease(0, 1, 0.5f), middle, 1e-6f) << "ease type " << i;
    }
}

TEST(Easing, PunchAndUnknownNumbersHaveNoCurve) {
    for (int type : {32, 33, -1, 1000}) EXPECT_EQ(EasingFor(type), nullptr) << type;
    EXPECT_EQ(EasingFor(EaseType::punch), nullptr);
}

// A plain circular curve takes the root of 1 - t * t, which at 1.5 is the root of -1.25 and gives
// NaN, so such progress needs handling.
TEST(Easing, ProgressBeyondTheEndsGivesFiniteValues) {
    for (int type = 0; type < 32; ++type)
        for (float progress : {-0.5f, 1.5f, 3.0f})
            EXPECT_TRUE(std::isfinite(EasingFor(type)(0, 1, progress))) << type << " at " << progress;
}

TEST(Easing, SpringOvershootsAndSettlesAtTheEnd) {
    EasingFunction spring = EasingFor(EaseType::spring);
    EXPECT_GT(spring(0, 1, 0.6f), 1);
    // Progress 2 counts as 1 and, below, -1 counts as 0, so the spring rests exactly on its ends.
    EXPECT_FLOAT_EQ(spring(0, 1, 2), 1) << "progress is clamped";
    EXPECT_FLOAT_EQ(spring(0, 1, -1), 0);
}

}  // namespace
}  // namespace kv::engine
