/*
 * These tests drive the follow camera as the game does, by messages sent from scripts, and then
 * read its fields and its transform. Messages change the target, the orbit, the ranges or the
 * running shake; the position follows when frames run. An orbit is a distance, a vertical and a
 * horizontal angle around the target, plus an offset for the point looked at. A zoom saves that
 * view and a later turn back restores it. Every camera gets a world of its own, but the stored
 * settings are shared.
 */
#include "camera_world.h"

#include "combat/skill_info.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace kv {
namespace {

using engine::Vector3;
using script::Value;
using testing::CameraWorld;

// Compares by the length of the difference, strictly below the tolerance, and prints the actual
// position along with the step that failed.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
    EXPECT_LT(glm::length(actual - expected), tolerance)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST(FollowCamera, OrbitsItsTargetAndLooksAboveIt) {
    CameraWorld world;
    world.Lua("player.transform.position = V(2, 1, 3)");
    auto& camera = world.MakeFollowCamera();
    world.Frames(1);
    const Vector3 target(2, 1, 3);
    // Distance 10, vertical 41 and horizontal 145 degrees give the offset: the height is 10 * sin
    // 41 = 6.561, the ground radius 10 * cos 41 = 7.547, and that times cos 145 and sin 145 gives
    // -6.182 and 4.329.
    ExpectNear(camera.transform().position(), target + Vector3(-6.182f, 6.561f, 4.329f), 2e-3f, "on the orbit");
    ExpectNear(camera.transform().forward(),
               glm::normalize(target + Vector3(0, 0.8f, 0) - camera.transform().position()), 1e-4f,
               "looking at the offset point");
    EXPECT_EQ(world.Eval("EM:GetCurCameraParams(1) .. ' ' .. EM:GetCurCameraParams(2) .. ' ' .. "
                         "EM:GetCurCameraParams(3) .. ' ' .. EM:GetCurCameraParams(4)"),
              Value("10 145 41 0"));

    // It trails the target as it moves, and a new target takes over at once.
    world.Lua("player.transform.position = V(5, 1, 3)");
    world.Frames(1);
    ExpectNear(camera.transform().position(), Vector3(5, 1, 3) + camera.curRelativePos, 1e-4f, "following");
    world.Lua(R"lua(
        other = Engine.SceneObject.New("other")
        other.transform.position = V(-4, 0, 0)
        send("CHANGE_CAMERA_TARGET", other.transform)
    )lua");
    world.Frames(1);
    ExpectNear(camera.transform().position(), Vector3(-4, 0, 0) + camera.curRelativePos, 1e-4f, "new target");

    // A target that is destroyed leaves the camera at the scene origin, turned as it was.
    const Vector3 facing = camera.transform().forward();
    world.Lua("other:Destroy()");
    world.Frames(2);
    ExpectNear(camera.transform().position(), Vector3(0, 0, 0), 1e-4f, "target gone");
    ExpectNear(camera.transform().forward(), facing, 1e-4f, "still turned");
}

TEST(FollowCamera, TheViewConfigurationWidensItsRangesAndSetsTheSceneCamera) {
    // The fields start with field of view, minimum distance, maximum distance and vertical angle.
    // The minimums are only ever lowered: 8 leaves the minimum distance at 5, while 3 brings it
    // down to 3, and a vertical angle of 5 lowers the minimum angle from 10. The maximum distance
    // is taken as given, and the last field, 200, leaves the largest vertical angle at 89.
    const struct {
        const char* body;
        float distance, maxDistance, minDistance, minVertical, vertical;
        float fieldOfView;
    } cases[] = {
        {"45|8|12|30|200", 12, 12, 5, 10, 30, 45},
        {"45|8|12|5|200", 12, 12, 5, 5, 5, 45},
        {"50|3|4|30|200", 4, 4, 3, 10, 30, 50},
        {"45|8|12|30", 14, 14, 5, 10, 41, 60},          // too few fields: ignored
        {"45|8|twelve|30|200", 14, 14, 5, 10, 41, 60},  // a field that is no number: ignored
    };
    for (const auto& c : cases) {
        CameraWorld world;
        auto& camera = world.MakeFollowCamera();
        // Beyond the maximum of each accepted row, so the current distance has to come down with
        // it, from 14 to 12 or to 4.
        camera.m_fCurrentCameraDistance = 14;
        world.Lua(std::string("send('CAMERA_SET_VIEW_PARAMETER', '") + c.body + "')");
        EXPECT_FLOAT_EQ(camera.m_fCurrentCameraDistance, c.distance) << c.body;
        EXPECT_FLOAT_EQ(camera.m_fMaxCameraDis, c.maxDistance) << c.body;
        EXPECT_FLOAT_EQ(camera.m_fMinCameraDis, c.minDistance) << c.body;
        EXPECT_FLOAT_EQ(camera.m_fMinVerticalAngle, c.minVertical) << c.body;
        EXPECT_FLOAT_EQ(camera.m_fMaxVerticalAngle, 89) << c.body;
        EXPECT_FLOAT_EQ(camera.m_fCurrentVerticalAngle, c.vertical) << c.body;
        // The field of view is read from the manager's main camera, whereas the other values
        // belong to the follow component.
        EXPECT_FLOAT_EQ(world.manager->MainCamera()->GetComponent<engine::Camera>()->fieldOfView, c.fieldOfView)
            << c.body;
    }
}

// A zoom (type 7) saves the view and keeps it held; a turn back (type 6) returns to it and lets it
// go. While a view is held, no other can replace it.
TEST(FollowCamera, AZoomSavesTheViewThatATurnBackReturnsTo) {
    CameraWorld world;
    auto& camera = world.MakeFollowCamera();
    world.Frames(1);
    // Before any save the recovery returns the initial saved values.
    world.Lua("send('CAMERA_RECOVER_DATA')");
    EXPECT_EQ(world.Eval("camera.CurrentCameraDistance .. ' ' .. camera.CurrentHorizontalAngle .. ' ' .. "
                         "camera.CurrentVerticalAngle .. ' ' .. follow:GetComponent('Camera').fieldOfView"),
              Value("-1 0 0 0"));

    // The recovery above left a distance of -1 and zero angles, so a usable orbit is set before
    // the zoom saves it.
    world.Lua(R"lua(
        camera:SetCameraConfig(10, 41, 145, V(0, 0.8, 0))
        camera:StartShake("3", 0.5, 7, 21, 0)   -- zoom in by 3 over half a second
    )lua");
    EXPECT_EQ(world.Eval("called('ResetCameraView')"), Value(1));
    EXPECT_EQ(world.Eval("camera.isBackup"), Value(true));
    world.Frames(20);
    // The magnitude is subtracted from the distance: 10 - 3 = 7.
    EXPECT_FLOAT_EQ(camera.m_fCurrentCameraDistance, 7);
    EXPECT_FALSE(camera.curShakeData());
    EXPECT_TRUE(camera.isBackup) << "a zoom leaves the saved view held";

    // A second save is refused while one is held: the turn-back returns to the first.
    camera.m_fCurrentHorizontalAngle = 200;
    world.Lua("send('CAMERA_BACKUP_DATA')");
    world.Lua("camera:StartShake('0', 0.2, 6, 21, 0)");
    world.Frames(10);
    EXPECT_FLOAT_EQ(camera.m_fCurrentCameraDistance, 10);
    EXPECT_FLOAT_EQ(camera.m_fCurrentHorizontalAngle, 145);
    EXPECT_FALSE(camera.isBackup);
    // The restored fields have to reach the transform too, so the real distance to the player is
    // measured.
    EXPECT_NEAR(glm::length(camera.transform().position() - world.Player().position()), 10, 1e-3f);
}

TEST(FollowCamera, ReadsItsMessages) {
    CameraWorld world;
    testing::LogCapture log;
    auto& camera = world.MakeFollowCamera();
    // The number arrives as text and only then is compared; a message without a body turns the
    // permission off.
    world.Lua("send('CAMERA_SET_CAN_OPERATE', 1)");
    EXPECT_TRUE(camera._canOperateCamera) << "the body's text is compared with 1";
    world.Lua("send('CAMERA_SET_CAN_OPERATE')");
    EXPECT_FALSE(camera._canOperateCamera);

    // The fields are the switch, the smallest and largest angle and the speed. The sum checks the
    // last three at once: 10 + 120 + 45 = 175.
    world.Lua("send('CAMERA_SET_AUTO_ROTATE', nil, '1|10|120|45')");
    EXPECT_TRUE(camera.needAutoRotate);
    EXPECT_EQ(camera.autoRotateDeltaMinAngle + camera.autoRotateDeltaMaxAngle + camera.autoRotateSpeed, 175);
    world.Lua("send('CAMERA_SET_AUTO_ROTATE')");
    EXPECT_FALSE(camera.needAutoRotate);

    world.Lua("send('CAMERA_NEED_CALLBACK_LUA_IN_GUIDE', true)");
    EXPECT_TRUE(camera.needCallBackLuaInGuide);

    // An orbit reads distance, vertical, horizontal, then the offset. With four fields the last is
    // a height alone, so 1.5 becomes (0, 1.5, 0); with six the last three are the whole offset.
    // The rows share one camera and build on each other: the last two expect the values the second
    // one left.
    const struct {
        const char* orbit;
        float distance, vertical, horizontal;
        Vector3 offset;
    } binds[] = {
        {"'10|30|145|1.5'", 10, 30, 145, {0, 1.5f, 0}},
        {"'9|20|100|1|2|3'", 9, 20, 100, {1, 2, 3}},
        {"'8|10|90|1|2'", 9, 20, 100, {1, 2, 3}},  // five fields leave the orbit as it was
        {"nil", 9, 20, 100, {1, 2, 3}},
    };
    for (const auto& bind : binds) {
        world.Lua(std::string("send('CG_CAMERA_BIND', player, ") + bind.orbit + ")");
        EXPECT_FLOAT_EQ(camera.m_fCurrentCameraDistance, bind.distance) << bind.orbit;
        EXPECT_FLOAT_EQ(camera.m_fCurrentVerticalAngle, bind.vertical) << bind.orbit;
        EXPECT_FLOAT_EQ(camera.m_fCurrentHorizontalAngle, bind.horizontal) << bind.orbit;
        EXPECT_EQ(camera.m_vecOffset, bind.offset) << bind.orbit;
    }
    // A body that is no scene object clears the target instead of keeping the old one.
    world.Lua("send('CG_CAMERA_BIND', 'nobody')");
    EXPECT_FALSE(camera.followTarget());
    // Binds the player again, so the next message has a target to clear and a distance of 10 to
    // leave alone.
    world.Lua("send('CG_CAMERA_BIND', player, '10|30|145|1.5')");
    world.Lua("send('CG_CAMERA_BIND', player.transform, '4|5|6|7')");
    EXPECT_FALSE(camera.followTarget()) << "a component is not a scene object";
    EXPECT_FLOAT_EQ(camera.m_fCurrentCameraDistance, 10);

    // Numbers that are no 32-bit preset index are no preset at all, not one of a wrapped number.
    for (const char* number : {"2^32 + 2", "-2^31 - 1", "1e300", "0/0", "2.5"})
        EXPECT_NO_THROW(world.Lua(std::string("send('CAMERA_SHAKE_BY_SKILLEVENT', ") + number + ")")) << number;
    // Cut to 32 bits, 2^32 + 2 would become 2, the very index tried next. The missing message
    // shows that such numbers are dropped before the lookup.
    EXPECT_FALSE(log.Contains("out of count")) << "no preset was looked for";
    // A whole number in range does reach the lookup, which proves that the message checked above
    // can appear at all.
    world.Lua("send('CAMERA_SHAKE_BY_SKILLEVENT', 2)");
    EXPECT_TRUE(log.Contains("out of count0"));
}

TEST(FollowCamera, TheBloomFollowsTheStoredSetting) {
    CameraWorld world;
    auto& camera = world.MakeFollowCamera();
    auto& object = camera.sceneObject();
    world.Frames(1);
    EXPECT_FALSE(object.GetComponent<engine::Bloom>()) << "off by default";
    // The camera does not watch this shared setting here; the message after each change makes it
    // read the value again.
    AppConst::Instance().Bloom = 1;
    world.Lua("send('ENTITY_RESET_BLOOM')");
    auto* bloom = object.GetComponent<engine::Bloom>();
    ASSERT_TRUE(bloom);
    // The sum stands for the three starting values together.
    EXPECT_FLOAT_EQ(bloom->threshold + bloom->intensity + bloom->blurSize, 0.239f + 0.18f + 1.98f);
    AppConst::Instance().Bloom = 0;
    world.Lua("send('ENTITY_RESET_BLOOM')");
    // Switching off disables the component but does not remove it, so the pointer stays good for
    // the checks below.
    EXPECT_FALSE(bloom->enabled());
    // Differs from the starting 0.239, so writing the defaults again on the next switch would
    // show.
    bloom->threshold = 0.5f;
    AppConst::Instance().Bloom = 1;
    world.Lua("send('ENTITY_RESET_BLOOM')");
    EXPECT_TRUE(bloom->enabled());
    EXPECT_FLOAT_EQ(bloom->threshold, 0.5f) << "an effect already there keeps its settings";
}

// The message that takes a preset number also takes a skill action record, whose text fields hold
// the shake type, the magnitude and the ease. A type that is no number, an unknown type such as 13
// or an empty ease starts nothing, but a missing magnitude does not stop the shake.
TEST(FollowCamera, ShakesFromASkillActionRecord) {
    const struct {
        const char* type;
        std::optional<std::string> magnitude;
        const char* ease;
        bool starts;
    } cases[] = {
        {"7", "3", "21", true}, {"7", std::nullopt, "21", true}, {"x", "3", "21", false},
        {"7", "3", "", false},  {"13", "3", "21", false},
    };
    for (const auto& c : cases) {
        CameraWorld world;
        auto& camera = world.MakeFollowCamera();
        auto action = std::make_shared<SkillActionData>();
        action->m_strData = c.type;
        action->m_strData1 = c.magnitude;
        action->m_strData2 = c.ease;
        // The record counts in milliseconds: 500 becomes the 0.5 s checked below.
        action->m_fDuration = 500;
        world.manager->OnMessage(Message(std::string("CAMERA_SHAKE_BY_SKILLEVENT"), action));
        // Stops the test on a mismatch, because the lines below read the shake data through this
        // pointer.
        ASSERT_EQ(camera.curShakeData() != nullptr, c.starts) << c.type << " " << c.ease;
        if (!c.starts) continue;
        EXPECT_FLOAT_EQ(camera.curShakeData()->m_fDuration, 0.5f);
        world.Frames(20);
        // Type 7 zooms in by the magnitude, from 10 to 7 for "3"; without one the shake runs but
        // the distance stays 10.
        EXPECT_FLOAT_EQ(camera.m_fCurrentCameraDistance, c.magnitude ? 7 : 10) << "a missing magnitude is 0";
    }
}

}  // namespace
}  // namespace kv
