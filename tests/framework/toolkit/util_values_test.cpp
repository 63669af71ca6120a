/*
 * Checks the toolkit's conversions, random numbers, clocks, bit helpers, byte order and curve
 * points with exact values where possible. Most tests run a table of inputs against expected
 * results, including the inputs that must raise an error. Tests that draw random numbers or read
 * clocks and time scales make an engine first, and with a fixed step each new engine starts the
 * same random sequence again.
 */
#include "base/error.h"
#include "engine/core/engine.h"
#include "framework/core/time_scale_mgr.h"
#include "framework/toolkit/converter.h"
#include "framework/toolkit/util_bits.h"
#include "framework/toolkit/util_convert.h"
#include "framework/toolkit/util_path.h"
#include "framework/toolkit/util_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

namespace kv {
namespace {

TEST(UtilConvert, WholeNumbersRoundHalvesToEven) {
    // Exact halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Text may have spaces
    // around it, and an empty value counts as 0.
    const struct {
        Util::ScriptScalar value;
        int32_t expected;
    } cases[] = {{2.5, 2},
                 {3.5, 4},
                 {-2.5, -2},
                 {2.4999, 2},
                 {std::string(" 42 "), 42},
                 {std::string("-7"), -7},
                 {true, 1},
                 {std::monostate{}, 0},
                 {int64_t{9}, 9}};
    for (auto& [value, expected] : cases) EXPECT_EQ(Util::Int(value), expected);
    EXPECT_EQ(Util::Long(3e12), 3'000'000'000'000);
    // The text "1.5" is refused although the number 1.5 would be rounded. 3e10 is beyond the
    // 32-bit range, while Long takes 3e12 above.
    for (auto& bad : {Util::ScriptScalar(std::string("1.5")), Util::ScriptScalar(std::string("abc")),
                      Util::ScriptScalar(3e10), Util::ScriptScalar(std::nan(""))})
        EXPECT_THROW(Util::Int(bad), Error);
}

TEST(UtilConvert, FloatsRoundToTwoDecimalsAsFloats) {
    // 0.125 is an exact half and goes to the even 0.12. As doubles, 1.005 lies slightly below its
    // written value and 2.345 slightly above, so they give 1.0 and 2.35.
    const struct {
        Util::ScriptScalar value;
        float expected;
    } cases[] = {{0.125, 0.12f}, {1.005, 1.0f}, {2.345, 2.35f}, {std::string("1.5"), 1.5f}, {int64_t{3}, 3.0f}};
    for (auto& [value, expected] : cases) EXPECT_EQ(Util::Float(value), expected);
    EXPECT_THROW(Util::Float(std::string("x")), Error);
}

TEST(UtilConvert, RandomStaysInItsRangeAndRepeatsWithTheFixedStep) {
    // The engine is made inside the lambda so that each call starts with a new one; sharing it
    // would continue the first sequence and the two lists would differ.
    auto draw = [] {
        engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
        std::vector<int> drawn;
        for (int i = 0; i < 200; ++i) drawn.push_back(Util::Random(3, 6));
        return drawn;
    };
    auto first = draw();
    for (int value : first) EXPECT_TRUE(value >= 3 && value < 6) << value;
    EXPECT_EQ(first, draw());
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    // The upper bound is excluded for whole numbers but allowed for floats. An empty range such as
    // 5 to 5 gives its lower bound.
    EXPECT_EQ(Util::Random(5, 5), 5);
    for (int i = 0; i < 200; ++i) {
        float value = Util::Random(0.5f, 1.0f);
        EXPECT_TRUE(value >= 0.5f && value <= 1.0f) << value;
    }
}

TEST(UtilTime, ClocksAndTheBaseTimeScale) {
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    auto before =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    auto now = Util::GetTime();
    EXPECT_GE(now, before);
    EXPECT_LT(now - before, 1000);
    std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    // GetCurrentTime is GetTime shifted by the local zone, in milliseconds: at UTC+8 the
    // difference is 28,800,000. The tolerance covers the time that passes between the two reads.
    EXPECT_NEAR(Util::GetCurrentTime() - static_cast<double>(Util::GetTime()), local.tm_gmtoff * 1000.0, 1000.0);

    TimeScaleMgr::Instance().SetTimeScale(0.5f, 1.0f);  // a temporary scale leaves the base alone
    EXPECT_EQ(Util::GetTimeScale(), 1.0f);
    TimeScaleMgr::Instance().SetTimeScale(2.0f);
    EXPECT_EQ(Util::GetTimeScale(), 2.0f);
}

TEST(UtilBits, HalvesAndBitTests) {
    EXPECT_EQ(Util::SplitInt32((1 << 16) | 5), (std::array<int32_t, 2>{1, 5}));
    EXPECT_EQ(Util::SplitInt32((1 << 16) | 0xFFFF), (std::array<int32_t, 2>{1, -1}));
    EXPECT_EQ(Util::SplitInt32(-1), (std::array<int32_t, 2>{-1, -1}));
    EXPECT_EQ(Util::CombineInt64(1, 2), 2 * (int64_t{1} << 32) + 1);
    // The second argument fills the upper 32 bits, so all ones there give a negative number,
    // -4294967296.
    EXPECT_EQ(Util::CombineInt64(0, 0xFFFFFFFFu), static_cast<int64_t>(0xFFFFFFFF00000000u));
    // The result is the bit's value, not 0 or 1. Numbers below 1 act as 1, and above 32 they wrap:
    // 35 reads the same bit as 3, which is 4 in 5.
    const struct { int32_t num, expected; } cases[] = {{1, 1}, {2, 0}, {3, 4}, {0, 1}, {-4, 1}, {33, 1}, {35, 4}};
    for (auto [num, expected] : cases) EXPECT_EQ(Util::GetLeftShift(5, num), expected) << num;
    EXPECT_EQ(Util::GetLeftShift(-1, 32), INT32_MIN);
}

// The expected values assume a little-endian machine, where the big-endian call reverses the bytes
// and the little-endian call returns its input.
TEST(Converter, ReversesBytesOnThisMachine) {
    EXPECT_EQ(Converter::swapByteOrder(uint16_t{0x1234}), 0x3412);
    EXPECT_EQ(Converter::GetBigEndian(int32_t{0x01020304}), 0x04030201);
    EXPECT_EQ(Converter::GetLittleEndian(uint32_t{0x01020304}), 0x01020304u);
    EXPECT_EQ(Converter::GetBigEndian(int64_t{1}), int64_t{1} << 56);
    EXPECT_EQ(Converter::swapByteOrder(Converter::swapByteOrder(1.25)), 1.25);
}

TEST(UtilPath, TheCurveEndsAtTheEndPoint) {
    auto points = Util::CenterPathPoints({0, 0, 5}, {10, 4, 7}, 2, 3, 10, 0.1f);
    ASSERT_EQ(points.size(), 10u);
    EXPECT_NEAR(points.back().x, 10, 1e-4);
    EXPECT_NEAR(points.back().y, 4, 1e-4);
    // The path is flat: z comes out as 0 although the ends have 5 and 7.
    EXPECT_EQ(points.back().z, 0);
    // Halfway along the straight line from (0, 0) to (10, 4) y would be 2, so a larger value shows
    // the bend.
    EXPECT_GT(points[4].y, 2);  // bent toward the offset
    // A count of 0 gives an empty list, not an error.
    EXPECT_TRUE(Util::CenterPathPoints({0, 0, 0}, {1, 1, 1}, 0, 0, 0, 0.1f).empty());
}

}  // namespace
}  // namespace kv
