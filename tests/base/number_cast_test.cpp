/*
 * Checks number conversions at the edges of the target types, where a plain cast from double to an
 * integer would be undefined behaviour.
 */
#include "base/number_cast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace kv {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Fractions are cut towards zero before the range applies: -3.7 gives -3 as an int and 0 as a
// byte, while 300 fits the int but stops at 255 in the byte.
TEST(NumberCast, IntegersSaturateAndNaNIsZero) {
    const struct {
        double value;
        int32_t asInt;
        uint8_t asByte;
    } cases[] = {
        {0.0, 0, 0},
        {41.9, 41, 41},
        {-3.7, -3, 0},
        {300, 300, 255},
        {1e300, INT32_MAX, 255},
        {-1e300, INT32_MIN, 0},
        {kInf, INT32_MAX, 255},
        {-kInf, INT32_MIN, 0},
        {std::nan(""), 0, 0},
    };
    for (auto c : cases) {
        EXPECT_EQ(SaturatingCast<int32_t>(c.value), c.asInt) << c.value;
        EXPECT_EQ(SaturatingCast<uint8_t>(c.value), c.asByte) << c.value;
    }
    // 1e19 lies above the 64-bit maximum of about 9.22e18.
    EXPECT_EQ(SaturatingCast<int64_t>(1e19), INT64_MAX);
}

TEST(NumberCast, FloatsBeyondTheirRangeAreInfinite) {
    EXPECT_EQ(FloatingCast<float>(1e39), std::numeric_limits<float>::infinity());
    EXPECT_EQ(FloatingCast<float>(-1e39), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(FloatingCast<float>(0.5), 0.5f);
    // The largest float is still in range and must not turn into infinity.
    EXPECT_EQ(FloatingCast<float>(std::numeric_limits<float>::max()), std::numeric_limits<float>::max());
    EXPECT_TRUE(std::isnan(FloatingCast<float>(std::nan(""))));
    EXPECT_EQ(FloatingCast<double>(-kInf), -kInf);
}

}  // namespace
}  // namespace kv
