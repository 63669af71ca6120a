/*
 * Runs camera shakes on a stage with an orbiting camera and a target, and checks the path the
 * camera takes. A test notes the base position, starts a shake through the camera, runs frames and
 * compares the recorded positions with that base. The expected paths are worked out from
 * magnitude, duration and time, mostly with linear easing so that the sums stay simple. Other
 * tests cover what the factory makes or refuses, and what happens when a target is missing, goes
 * away or a second shake begins.
 */
#include "combat/camera_value_shakes.h"
#include "combat/positional_shakes.h"
#include "combat/shake_base_data.h"
#include "orbit_camera.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <typeinfo>

namespace kv {
namespace {

using engine::Vector3;
using testing::ShakeStage;

constexpr int kLinear = 21;
constexpr float kFrame = engine::Time::kFixedStep;

TEST(ShakeFactory, MakesTheClassOfEachKindAndRefusesBadInput) {
    ShakeStage stage;  // a running client, for the clock
    // Kinds 11 and 12 take a list of numbers parted by bars, the other accepted kinds a single
    // number that may be negative. An unknown kind, an empty or non-numeric text and a list with
    // too few or unreadable parts yield null.
    const struct {
        int type;
        const char* text;
        const std::type_info* made;  // null: nothing is made
    } cases[] = {
        {0, "1", &typeid(RandomShake)},
        {1, "1", &typeid(BackAndForthShake)},
        {2, "1", &typeid(BackAndForthShake)},
        {3, "1", &typeid(BackAndForthShake)},
        {4, "1", &typeid(LeftAndRightShake)},
        {5, "1", &typeid(LeftAndRightShake)},
        {6, "1", &typeid(TurnBackData)},
        {7, "1", &typeid(ConfigDataShake)},
        {10, "-2.5", &typeid(ConfigDataShake)},
        {11, "1|2|3|4", &typeid(ChangeValueOffsetShake)},
        {12, "1|2|3|4|5", &typeid(ChangeValueToShake)},
        {13, "1", nullptr},
        {-1, "1", nullptr},
        {0, "strong", nullptr},
        {7, "", nullptr},
        {11, "1|2", nullptr},
        {11, "1|x|3", nullptr},
        {12, "1|2|3|a|b|c", nullptr},
    };
    for (auto [type, text, made] : cases) {
        auto shake = ShakeBaseData::createShakeData(text, 1, static_cast<ShakeType>(type), kLinear, 0);
        if (!made) {
            EXPECT_FALSE(shake) << type << " " << text;
            continue;
        }
        ASSERT_TRUE(shake) << type << " " << text;
        // The shake is dereferenced so that typeid reports the class really made and not the base
        // class.
        EXPECT_EQ(typeid(*shake), *made) << type;
        EXPECT_EQ(static_cast<int>(shake->type), type);
        // The factory hands the shake over idle; making it does not start it.
        EXPECT_FALSE(shake->m_bStart);
        EXPECT_FALSE(shake->m_bDone);
    }
}

TEST(PositionalShakes, APushTowardsTheTargetGoesOutAndBackInTheDuration) {
    ShakeStage stage;
    const Vector3 base = stage.camera.transform().position();
    // The target stands at the origin, so the negated position points from the camera to it.
    const Vector3 towards = glm::normalize(-base);
    stage.camera.Start("2", 1, ShakeType::ZoomInOut, kLinear);
    const int frames = stage.RunUntilStill();
    // One second is 30 frames, with one more to come to rest.
    EXPECT_NEAR(frames, 31, 1);
    // The last position is left out here, as it is compared with the base after the loop.
    for (size_t i = 0; i + 1 < stage.camera.positions.size(); ++i) {
        const float s = (i + 1) * kFrame;
        const Vector3 moved = stage.camera.positions[i] - base;
        // Magnitude 2 is reached at half time and lost again by the end, which makes 4 units a
        // second: 1 at 0.25 s, 2 at 0.5 s, 1 at 0.75 s. The tolerance is the way covered in one
        // frame.
        EXPECT_NEAR(glm::length(moved), 4 * std::min(s, 1 - s), 4 * kFrame + 1e-4f) << "at " << s << " s";
        EXPECT_NEAR(glm::dot(moved, towards), glm::length(moved), 1e-4f) << "along the line to the target";
    }
    EXPECT_LT(glm::length(stage.camera.positions.back() - base), 1e-5f) << "ends at its base";
}

TEST(PositionalShakes, TheOtherPushesHeadAwayOrAlongTheNegativeDepthAxis) {
    for (auto type : {ShakeType::ZoomOutIn, ShakeType::Forward}) {
        ShakeStage stage;
        stage.camera.horizontal = 90;  // the camera looks along +x, so the depth axis is not its own
        stage.camera.Calculate();
        const Vector3 base = stage.camera.transform().position();
        const Vector3 away = type == ShakeType::Forward ? Vector3(0, 0, -1) : glm::normalize(base);
        stage.camera.Start("1", 1, type, kLinear);
        // Fifteen frames are half of the duration, where the push is farthest out. The tolerance
        // of 0.07 allows for one frame of travel, 2/30.
        stage.RunFrames(15);
        const Vector3 moved = stage.camera.positions.back() - base;
        EXPECT_NEAR(glm::dot(moved, away), 1, 0.07f) << static_cast<int>(type);
        EXPECT_NEAR(glm::length(moved), 1, 0.07f) << static_cast<int>(type);
    }
}

TEST(PositionalShakes, ASideSwingGoesRightThenLeftThenRests) {
    ShakeStage stage;
    const Vector3 base = stage.camera.transform().position();
    const Vector3 right = stage.camera.transform().right();
    stage.camera.Start("4", 2, ShakeType::Horizontal, kLinear);  // the run takes 1 s
    EXPECT_NEAR(stage.RunUntilStill(), 31, 1);
    float mostRight = 0, mostLeft = 0;
    for (size_t i = 0; i < stage.camera.positions.size(); ++i) {
        const float side = glm::dot(stage.camera.positions[i] - base, right);
        const float f = (i + 1) * kFrame;
        // The swing changes its leg at about a quarter and three quarters of a second. The windows
        // stop just short of those moments, since a frame lasts 0.033 s and may fall on either
        // side.
        if (f < 0.24f) mostRight = std::max(mostRight, side);
        if (f > 0.26f && f < 0.74f) {
            mostLeft = std::min(mostLeft, side);
            EXPECT_LT(side, -0.9f) << "left of the base at " << f;
        }
        if (f > 0.77f) {
            EXPECT_NEAR(side, 0, 1e-4f) << "at rest at " << f;
        }
        // The whole displacement equals its sideways part, so nothing moves up, down or in depth.
        EXPECT_NEAR(glm::length(stage.camera.positions[i] - base), std::fabs(side), 1e-4f) << "only sideways";
    }
    EXPECT_NEAR(mostRight, 1, 0.15f) << "a quarter of the magnitude";
    EXPECT_NEAR(mostLeft, -3, 0.15f) << "three quarters of it";
}

TEST(PositionalShakes, RandomJitterStaysWithinTheMagnitudeAndEndsAtTheBase) {
    ShakeStage stage;
    const Vector3 base = stage.camera.transform().position();
    stage.camera.Start("0.5", 0.5f, ShakeType::Random, 0);
    EXPECT_NEAR(stage.RunUntilStill(), 15, 1);
    float farthest = 0;
    for (auto& position : stage.camera.positions) farthest = std::max(farthest, glm::length(position - base));
    // A shake that did not move at all would pass the upper bound, so a lower one is needed too.
    EXPECT_GT(farthest, 0.05f);
    EXPECT_LE(farthest, 0.5f + 1e-5f);
    EXPECT_EQ(stage.camera.positions.back(), base);

    ShakeStage again;
    again.camera.Start("0.5", 0.5f, ShakeType::Random, 0);
    again.RunUntilStill();
    EXPECT_EQ(again.camera.positions, stage.camera.positions) << "under the fixed step a run repeats exactly";
}

// Even a negative duration has to end. The count equals the number of legs: a push out and back
// takes two frames, the others one.
TEST(PositionalShakes, NoDurationEndsEachLegOnItsFirstFrame) {
    const struct {
        ShakeType type;
        int frames;
    } cases[] = {{ShakeType::Random, 1}, {ShakeType::Forward, 2}, {ShakeType::Vertical, 1}, {ShakeType::ZoomIn, 2}};
    for (auto [type, frames] : cases) {
        ShakeStage stage;
        const Vector3 base = stage.camera.transform().position();
        stage.camera.Start("1", -1, type, kLinear);
        EXPECT_EQ(stage.RunUntilStill(), frames) << static_cast<int>(type);
        // The end position of ZoomIn is not compared with the base.
        if (type != ShakeType::ZoomIn) {
            EXPECT_EQ(stage.camera.positions.back(), base) << static_cast<int>(type);
        }
    }
}

TEST(PositionalShakes, LinearPunchAndUnknownEaseTypesMoveAlike) {
    std::vector<Vector3> runs[3];
    const int eases[] = {kLinear, 32, 77};
    for (int i = 0; i < 3; ++i) {
        ShakeStage stage;
        stage.camera.Start("1.5", 0.8f, ShakeType::ZoomOutIn, eases[i]);
        stage.RunUntilStill();
        runs[i] = stage.camera.positions;
    }
    // The positions must match exactly, without a tolerance, so the three ease types have to take
    // the same path through the calculation.
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_EQ(runs[0], runs[2]);

    // The counter-check: another ease type must give another path, or the equalities above would
    // also hold if easing were ignored.
    ShakeStage eased;
    eased.camera.Start("1.5", 0.8f, ShakeType::ZoomOutIn, 0);
    eased.RunUntilStill();
    EXPECT_NE(eased.camera.positions, runs[0]);
}

TEST(PositionalShakes, APushAlongTheTargetLineNeedsAFollowTarget) {
    for (auto type : {ShakeType::ZoomInOut, ShakeType::ZoomOutIn, ShakeType::Forward}) {
        ShakeStage stage;
        stage.camera.target.reset();
        stage.camera.Start("1", 1, type, kLinear);
        // Forward pushes along a fixed world axis and starts without a target. The other two need
        // the line to the target, so no shake becomes current.
        EXPECT_EQ(stage.camera.shaker.current() != nullptr, type == ShakeType::Forward) << static_cast<int>(type);
    }
}

TEST(PositionalShakes, AFollowTargetThatGoesAwayStopsThePushWithoutHarm) {
    ShakeStage stage;
    const Vector3 base = stage.camera.transform().position();
    stage.camera.target.reset();  // the camera keeps its place; only the shake still knows the target
    // Started on the shaker directly, because the camera has given up its target and could not
    // pass it on.
    stage.camera.shaker.StartShake(stage.camera.transform(), &stage.targetObject.transform(), "2", 1,
                                   ShakeType::ZoomInOut, kLinear, 0);
    stage.RunFrames(5);
    stage.targetObject.Destroy();
    stage.RunFrames(2);
    const Vector3 before = stage.camera.positions.back();
    // With the 5 + 2 frames already run this makes 31, the length of an undisturbed push, so
    // losing the target does not cut the run short.
    EXPECT_NEAR(stage.RunUntilStill(), 24, 1);
    // This position was recorded after the target was gone, when a direction taken from it could
    // have spoiled the numbers.
    EXPECT_TRUE(std::isfinite(before.x));
    EXPECT_EQ(stage.camera.positions.back(), base);
}

TEST(PositionalShakes, ANewShakeEndsTheRunningOneFirst) {
    ShakeStage stage;
    stage.camera.reorbitEachFrame = false;  // displacements add up, as on the cut-scene camera
    const Vector3 start = stage.camera.transform().position();
    stage.camera.Start("1", 2, ShakeType::Horizontal, kLinear);
    // Twelve frames are 0.4 s of a swing that lasts 1 s, so the camera is well off its start when
    // the next shake comes.
    stage.RunFrames(12);
    EXPECT_GT(glm::length(stage.camera.transform().position() - start), 0.1f);
    stage.camera.Start("1", 1, ShakeType::Forward, kLinear);
    // No frame has run since the second Start, so the call itself puts the camera back. Without
    // that the leftover swing would stay in the position for good, as nothing recomputes the orbit
    // here.
    EXPECT_EQ(stage.camera.transform().position(), start) << "back where the swing started";
    EXPECT_EQ(typeid(*stage.camera.shaker.current()), typeid(BackAndForthShake));
}

}  // namespace
}  // namespace kv
