/*
 * Checks a curve from three sides: evaluation against hand-computed values, upkeep of its key
 * list, and parsing from JSON text. A key lists time, value, incoming tangent and outgoing
 * tangent, in that order.
 */
#include "engine/animation/curve.h"
#include "base/error.h"
#include "engine/animation/clip_loader.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kv::engine {
namespace {

TEST(Curve, EvaluatesTheHermiteFormBetweenKeysAndHoldsTheEnds) {
    const Curve flat = Curve::Default();
    const Curve line = Curve::Linear(1, 2, 3, 6);
    // Slope 2 leaving (0, 0), slope 0 arriving at (1, 1): h10 * 2 + h01 at a quarter of the way.
    const Curve bent({{0, 0, 0, 2}, {1, 1, 0, 0}});
    // An infinite tangent makes the segment a step: it stays at 3 up to 0.99 and jumps to 7
    // exactly at time 1.
    const Curve stepped({{0, 3, 0, INFINITY}, {1, 7, INFINITY, 0}});
    // With zero tangents the form is 3t^2 - 2t^3, so flat at 0.25 gives 0.1875 - 0.03125 =
    // 0.15625. A NaN time must yield a finite value too.
    const struct {
        const Curve& curve;
        float time, value;
    } cases[] = {
        {flat, -1, 0},          {flat, 0, 0},        {flat, 0.5f, 0.5f}, {flat, 0.25f, 0.15625f}, {flat, 1, 1},
        {flat, 5, 1},           {line, 0, 2},        {line, 2, 4},       {line, 2.5f, 5},         {line, 9, 6},
        {bent, 0.25f, 0.4375f}, {stepped, 0.99f, 3}, {stepped, 1, 7},    {flat, NAN, 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-5f) << "at " << c.time;
    EXPECT_EQ(Curve().Evaluate(3), 0);
}

TEST(Curve, KeepsKeysInTimeOrderAndReplacesAKeyAtTheSameTime) {
    Curve curve({{2, 20, 0, 0}, {0, 0, 0, 0}, {1, 10, 0, 0}});
    curve.AddKey({1, 11, 0, 0});
    ASSERT_EQ(curve.size(), 3u);
    EXPECT_EQ(curve.keys()[1].value, 11);
    EXPECT_EQ(curve.duration(), 2);
    EXPECT_NEAR(curve.Evaluate(1), 11, 1e-6);
}

TEST(Curve, ReadsItsJsonFormAndRefusesDamagedOnes) {
    const Curve curve = ParseCurveJson(R"({"keys": [{"time": 0, "value": 1}, [2, 5, 2, 2]]})");
    ASSERT_EQ(curve.size(), 2u);
    EXPECT_EQ(curve.keys()[1].outTangent, 2);
    EXPECT_NEAR(ParseCurveJson("[[0, 0, 1, 1], [1, 1, 1, 1]]").Evaluate(0.5f), 0.5f, 1e-6);
    // An empty key list is refused here, although a default-built curve evaluates to 0. The last
    // entry is too large for a double.
    for (const char* damaged :
         {"", "{", "[]", "[[0]]", R"([{"time": 0}])", R"([["a", 1]])", "[[-1, 0]]", "[[0, 1e999]]"})
        EXPECT_THROW(ParseCurveJson(damaged), Error) << damaged;
}

}  // namespace
}  // namespace kv::engine
