/*
 * Plays scripted finger events into a world with a follow camera and checks the camera's distance
 * and angle, plus the calls that the Lua side recorded. The table tests build a fresh world for
 * each case, so no angle, distance or recorded call carries over from one case to the next. A test
 * sets up the camera, hands the touch text to Play, runs enough frames for the whole script and
 * only then reads the results. The last two tests use no touches: they switch on automatic turning
 * by message and let frames pass.
 */
#include "camera_world.h"

#include "assets/render_layers.h"
#include "engine/physics/collider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kv {
namespace {

using engine::Vector3;
using script::Value;
using testing::CameraWorld;

/// Two fingers that go down at 0.1 s and move at 0.2 s, 0.3 s and 0.4 s by the given x steps each; a finger with
/// a step of 0 stays still.
std::string Pinch(int leftStep, int rightStep) {
    // The fingers start 400 px apart, both on the right half of the screen. Pinch(-10, 10) ends
    // with them at 1070 and 1530, 460 px apart.
    std::string steps = "0.1 touch down 0 1100 500\n0.1 touch down 1 1500 500\n";
    for (int i = 1; i <= 3; ++i) {
        const std::string time = std::to_string(0.1 + 0.1 * i);
        // A step of 0 writes no line at all, so a still finger sends no move event rather than a
        // move by nothing.
        if (leftStep) steps += time + " touch move 0 " + std::to_string(1100 + leftStep * i) + " 500\n";
        if (rightStep) steps += time + " touch move 1 " + std::to_string(1500 + rightStep * i) + " 500\n";
    }
    return steps + "0.5 touch up 0 0 0\n0.5 touch up 1 0 0\n";
}

// Spreading by 20 px a step takes the distance from 10 to 8, 6 and then 4, which is held at 5.
// Closing from 12 reaches 14 on the first step and stays there.
TEST(FollowCameraTouch, APinchZoomsWithinTheRange) {
    const struct {
        const char* what;
        int leftStep, rightStep;
        float startDistance, endDistance;
        // One report is expected for each step in which both fingers move, even where the limit or
        // a parallel movement leaves the distance unchanged.
        int scaleReports;
    } cases[] = {
        {"spreading brings it closer, down to the minimum", -10, 10, 10, 5, 3},  // 2 units a step
        {"closing moves it away, up to the maximum", 10, -10, 12, 14, 3},
        {"both fingers right: no change, still a pinch", 10, 10, 10, 10, 3},
        {"one finger still: no pinch", 0, -10, 10, 10, 0},
    };
    for (const auto& c : cases) {
        CameraWorld world;
        auto& camera = world.MakeFollowCamera();
        world.Lua("send('CAMERA_NEED_CALLBACK_LUA_IN_GUIDE', true)");
        camera.m_fCurrentCameraDistance = c.startDistance;
        world.Play(Pinch(c.leftStep, c.rightStep));
        world.Frames(20);
        EXPECT_FLOAT_EQ(camera.m_fCurrentCameraDistance, c.endDistance) << c.what;
        // The field alone could change without the camera moving, so the real distance to the
        // player is measured as well.
        EXPECT_NEAR(glm::length(camera.transform().position() - world.Player().position()), c.endDistance, 1e-3f)
            << c.what << ": the camera was placed again";
        EXPECT_EQ(world.Eval("called('OnScaleCamera')"), Value(c.scaleReports)) << c.what;
    }
}

// The angle starts at 145 and falls by 3 degrees for each pixel to the right, so 10 px gives 115.
// In the drag from 950 to 965 the move to 955 counts for nothing, and the next 10 px, which end on
// the right half, count in full. Dragging 80 px left adds 240, and 385 wraps to 25.
TEST(FollowCameraTouch, ADragOnTheRightHalfTurnsTheCamera) {
    const struct {
        const char* what;
        const char* steps;
        bool overInterface;
        float horizontal;
    } cases[] = {
        {"10 px right on the right half", "0.1 touch down 0 1500 500\n0.2 touch move 0 1510 500\n", false, 115},
        {"on the left half: the joystick's", "0.1 touch down 0 500 500\n0.2 touch move 0 510 500\n", false, 145},
        {"from the left into the right half",
         "0.1 touch down 0 950 500\n0.2 touch move 0 955 500\n"
         "0.3 touch move 0 965 500\n",
         false, 115},
        {"a touch over the interface", "0.1 touch down 0 1500 500\n0.2 touch move 0 1510 500\n", true, 145},
        {"left past 360", "0.1 touch down 0 1500 500\n0.2 touch move 0 1420 500\n", false, 145 + 240 - 360},
    };
    for (const auto& c : cases) {
        CameraWorld world;
        auto& camera = world.MakeFollowCamera();
        // The function is stored in a shared object, so it takes a copy of the flag instead of a
        // reference to the loop's case.
        InterfaceTouchFlag::Instance().isTouchOnUI = [over = c.overInterface] { return over; };
        world.Lua("send('CAMERA_NEED_CALLBACK_LUA_IN_GUIDE', true)");
        world.Play(std::string(c.steps) + "0.5 touch up 0 0 0\n");
        world.Frames(20);
        EXPECT_FLOAT_EQ(camera.m_fCurrentHorizontalAngle, c.horizontal) << c.what;
        const bool turned = c.horizontal != 145;
        EXPECT_EQ(world.Eval("called('OnRotateCamera') > 0"), Value(turned)) << c.what;
    }
}

TEST(FollowCameraTouch, ATapOnTheGroundWalksThePlayerAndATapOnAnEntityTouchesIt) {
    CameraWorld world;
    world.MakeFollowCamera();
    // The ground where the camera looks: on a layer outside the tap mask it is not hit, on the terrain layer it is.
    auto& ground = engine::SceneObject::Create("ground");
    ground.SetLayer(RenderLayers::Default);
    ground.transform().SetPosition({0, -0.5f, 0});
    // The box is 1 high and centred at y -0.5, which puts its top at y 0, the height expected of
    // the walk target below.
    ground.AddComponent<engine::BoxCollider>().size = {100, 1, 100};
    world.Frames(2);
    // Drops whatever was recorded while the world was set up, so that the count covers the tap
    // alone.
    world.Lua("calls = {}");
    world.Play("0 touch down 0 960 540\n0 touch up 0 960 540\n");
    world.Frames(3);
    EXPECT_EQ(world.Eval("called('LetMainPlayerMoveTo')"), Value(0)) << "the default layer is not in the tap mask";
    ground.SetLayer(RenderLayers::Terrain);
    const struct {
        const char* what;
        // The position of the release, x and y. A tap may drift by 10 px inclusive; beyond that it
        // is no longer a tap.
        const char* release;
        int walks;
    } cases[] = {
        {"released where it went down", "960 540", 1},
        {"10 px away", "970 540", 1},
        {"10.1 px away", "970.1 540", 0},
    };
    for (const auto& c : cases) {
        world.Lua("calls = {}");
        world.Play(std::string("0 touch down 0 960 540\n0 touch up 0 ") + c.release + "\n");
        world.Frames(3);
        EXPECT_EQ(world.Eval("called('LetMainPlayerMoveTo')"), Value(c.walks)) << c.what;
        if (c.walks) {
            EXPECT_NEAR(world.Number("calls[1][2].y"), 0, 1e-4) << "the ground's top";
        }
    }

    // An object that is an entity is touched instead.
    world.Lua(R"lua(
        calls = {}
        monster = Engine.SceneObject.New("2_1")
        monster.layer = 8
        send("CREATE_MONSTER", monster, "2_1")
    )lua");
    // The ground is still there under the tap, so a walk would be recorded if the monster's box
    // did not take the hit.
    engine::SceneObject::Find("2_1")->AddComponent<engine::BoxCollider>().size = {2, 2, 2};
    world.Play("0 touch down 0 960 540\n0 touch up 0 960 540\n");
    world.Frames(3);
    EXPECT_EQ(world.Eval("called('LetMainPlayerMoveTo')"), Value(0));
}

// The angle heads for 270 by the shorter way and stops once it is within 10 degrees. At speed 90
// it moves 3 degrees a frame: 300 stops at 279, and 20 passes through 0 to 278. At 600 a step of
// 20 from 285 would overshoot, so it ends on 270 exactly. An angle of 100 is 170 degrees off and
// is left alone.
TEST(FollowCameraTouch, AutomaticTurningSwingsBackBehindTheTarget) {
    const struct {
        float speed, from, stop;
    } cases[] = {
        {90, 300, 279}, {90, 200, 260}, {90, 20, 278}, {600, 285, 270}, {90, 100, 100},
    };
    for (const auto& c : cases) {
        CameraWorld world;
        auto& camera = world.MakeFollowCamera();
        world.Frames(1);  // the first frame's placement ends automatic turning
        world.Lua("send('CAMERA_SET_AUTO_ROTATE', nil, '1|10|120|" + std::to_string(c.speed) + "')");
        camera.m_fCurrentHorizontalAngle = c.from;
        // The longest swing, from 20 to 278, takes 34 steps; the remaining frames show that the
        // angle then rests.
        world.Frames(60);
        EXPECT_NEAR(camera.m_fCurrentHorizontalAngle, c.stop, 1e-2f) << "from " << c.from;
    }
}

TEST(FollowCameraTouch, AutomaticTurningFollowsAWalkingTarget) {
    CameraWorld world;
    auto& camera = world.MakeFollowCamera();
    world.Lua(R"lua(
        player.transform.position = V(2, 1, 2)
        send("ENTITY_ADD_MOVE_PART", 4, "1_1")
    )lua");
    // The first frame has to pass before automatic turning is requested, because its placement
    // would end it.
    world.Frames(1);
    world.Lua(R"lua(
        send("CAMERA_SET_AUTO_ROTATE", nil, "1|10|120|90")
        send("ENTITY_MOVE_TO", V(20, 0, 2), "1_1")
    )lua");
    world.Frames(45);
    const float yaw = world.Player().eulerAngles().y;
    EXPECT_NEAR(yaw, 90, 1) << "the player walks along +x";
    // Adding the player's yaw gives the angle relative to the player, where 270 is straight
    // behind. With a yaw of 90, a camera angle of 170 gives 260.
    const float behind = std::fmod(yaw + camera.m_fCurrentHorizontalAngle, 360.0f);
    EXPECT_GE(behind, 259 - 1e-3f);
    EXPECT_LE(behind, 280 + 1e-3f);
    EXPECT_NEAR(glm::length(camera.transform().position() - world.Player().position()), 10, 1e-3f)
        << "still on its orbit around the walking player";
}

}  // namespace
}  // namespace kv
