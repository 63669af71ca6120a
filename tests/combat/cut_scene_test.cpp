/*
 * Tests the cut-scene camera together with the follow camera it takes over from, and the script
 * tools that play clip queues and drive the view. A test builds a `CutSceneWorld`, calls `Start`
 * if it needs the cut-scene camera, sends messages from Lua, steps frames, and compares the
 * camera's place with its orbit round the actor. Shakes are taken up or refused as soon as their
 * message is sent, so those checks need no frame in between. `cut` is null until `Start` has run.
 */
#include "camera_world.h"

#include "combat/cut_scene_camera.h"
#include "combat/cut_scene_components.h"
#include "engine/animation/clip_player.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <vector>

namespace kv {
namespace {

using engine::Vector3;
using script::Value;
using testing::CameraWorld;

constexpr float kFrame = engine::Time::kFixedStep;

/// A cut-scene world: the follow camera round the player, an actor far away, and a cut-scene camera on "cg"
/// bound to the actor once `Start` has run.
struct CutSceneWorld : CameraWorld {
    // The base class is complete by now, so the script host can already make the follow camera
    // that this reference binds to.
    CutSceneWorld() : follow(MakeFollowCamera()) {
        // Lua counts the presets from 1 and the shake messages count from 0, so `presets[4]`, the
        // side-to-side shake, has id 3.
        Lua(R"lua(
            actor = Engine.SceneObject.New("actor")
            actor.transform.position = V(50, 0, 0)
            cg = Engine.SceneObject.New("cg")
            cg:AddComponent("Camera")
            local presets = {}
            presets[1] = CameraShakeData.New(0, "0.5", 0.5, 21)   -- random
            presets[2] = CameraShakeData.New(6, "0", 0.5, 21)     -- turn back
            presets[3] = CameraShakeData.New(7, "2", 0.5, 21)     -- zoom in
            presets[4] = CameraShakeData.New(4, "1", 0.4, 21)     -- side to side
            send("CAMERA_SHAKE_DATA_INIT", presets)
        )lua");
        Frames(1);
    }
    /// Makes the cut-scene camera, runs the scripts' set-up, and binds it to the actor.
    void Start(const std::string& setUp = "") {
        // `setUp` is pasted in between creating and binding, so it must begin with a semicolon,
        // and its messages reach the camera before it has a target.
        Lua("send('CREATE_CG_CAMERA', cg, '10_1')" + setUp + "; send('CG_CAMERA_BIND', actor, '10|30|145|0')");
        cut = engine::SceneObject::Find("cg")->GetComponent<CgCameraController>();
    }
    /// Where the bound camera sits on its orbit round the actor.
    Vector3 Orbit() const { return Vector3(50, 0, 0) + cut->curRelativePos; }
    Vector3 CutPosition() const { return cut->transform().position(); }

    CameraController& follow;
    CgCameraController* cut = nullptr;
};

// Makes a marker of one plain colour, so that a single pixel tells which object the camera is
// looking at.
engine::SceneObject& Cube(const char* name, const Vector3& position, engine::Color color) {
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent"), name);
    material->SetColor(color);
    auto& object = engine::SceneObject::Create(name);
    object.transform().SetPosition(position);
    object.AddComponent<engine::MeshFilter>().sharedMesh = engine::Mesh::Cube(3);
    object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
    return object;
}

engine::Color CentrePixel() {
    auto image = engine::RenderSystem::Get().ReadPixels(
        nullptr, {CameraWorld::kWidth / 2.0f, CameraWorld::kHeight / 2.0f, 1, 1});
    // A read without a full pixel gives -1 in each channel, which fails the checks for a bright
    // channel.
    if (image.pixels.size() < 4) return {-1, -1, -1, -1};
    return {image.pixels[0] / 255.0f, image.pixels[1] / 255.0f, image.pixels[2] / 255.0f, 1};
}

TEST(CutScene, TakesTheViewAndHandsItBack) {
    CutSceneWorld world;
    Cube("at the player", {0, 0.8f, 0}, {0, 1, 0, 1});
    Cube("at the actor", {50, 0, 0}, {1, 0, 0, 1});
    EXPECT_GT(CentrePixel().g, 0.9f) << "the follow camera shows the player";

    world.Start();
    world.Frames(1);
    // Joins two facts in one text: the main camera is now `cg`, and the follow camera's object is
    // switched off.
    EXPECT_EQ(world.Eval("EM.MainCamera.name .. tostring(follow.activeSelf)"), Value("cgfalse"));
    EXPECT_LT(glm::length(world.CutPosition() - world.Orbit()), 1e-4f);
    EXPECT_LT(glm::length(world.cut->transform().forward() - glm::normalize(Vector3(50, 0, 0) - world.CutPosition())),
              1e-4f);
    const auto during = CentrePixel();
    // Red without green means that the cube at the actor fills the centre and the one at the
    // player is out of view.
    EXPECT_GT(during.r, 0.9f);
    EXPECT_LT(during.g, 0.1f);

    // A shake sent to the follow camera while it rests is ended when it is enabled again.
    world.Lua("send('CAMERA_SHAKE_BY_SKILLEVENT', 0)");
    // The follow camera takes the shake although its object is inactive. `CG_END` then drops it at
    // once, before a frame runs.
    EXPECT_TRUE(world.follow.curShakeData());
    world.Lua("send('CG_END')");
    EXPECT_FALSE(world.follow.curShakeData());
    world.Frames(1);
    EXPECT_EQ(world.Eval("EM.MainCamera.name .. tostring(cg.activeSelf)"), Value("followfalse"));
    EXPECT_NEAR(glm::length(world.follow.transform().position() - world.Player().position()), 10, 1e-3f);
    EXPECT_GT(CentrePixel().g, 0.9f) << "the view is back with the follow camera";
}

TEST(CutSceneCamera, SmoothingClosesASixthOfTheRemainingWayEachFrame) {
    CutSceneWorld world;
    world.Start("; send('CAMERA_SET_USE_DELAY', '1|0.2')");
    // The first distance is taken before any frame. With smoothing on, binding does not put the
    // camera on its orbit, so there is still a way to close.
    std::vector<float> remaining{glm::length(world.CutPosition() - world.Orbit())};
    for (int i = 0; i < 5; ++i) {
        world.Frames(1);
        remaining.push_back(glm::length(world.CutPosition() - world.Orbit()));
    }
    // A step of 1/30 s divided by the duration of 0.2 s is 1/6, so 5/6 of the distance is left
    // after each frame.
    for (size_t i = 1; i < remaining.size(); ++i)
        EXPECT_NEAR(remaining[i] / remaining[i - 1], 5.0f / 6, 1e-3f) << "frame " << i;

    // Another flag keeps smoothing on with the new duration; a body of one field turns it off.
    world.Lua("send('CAMERA_SET_USE_DELAY', '0|0.5')");
    EXPECT_TRUE(world.cut->useDelay);
    EXPECT_FLOAT_EQ(world.cut->_duration, 0.5f);
    world.Lua("send('CAMERA_SET_USE_DELAY', '1')");
    world.Frames(1);
    EXPECT_LT(glm::length(world.CutPosition() - world.Orbit()), 1e-4f) << "unsmoothed: on the orbit at once";
}

TEST(CutSceneCamera, PlaysPresetsByIdAndReportsTheirEnd) {
    CutSceneWorld world;
    testing::LogCapture log;
    world.Start();
    world.Lua(R"lua(
        ended = 0
        send("ADD_SHAKE_CAMERA_LUA_CALLBACK", function() ended = ended + 1 end)
        send("CG_CAMERA_SHAKE_BY_ID", "3")
    )lua");
    ASSERT_TRUE(world.cut->curShakeData());
    EXPECT_EQ(world.cut->curShakeData()->type, ShakeType::Horizontal);
    int frames = 0;
    // The shake lasts 0.4 s, about 12 frames; the limit of 30 ends the loop if the shake does not.
    while (world.cut->curShakeData() && frames < 30) {
        world.Frames(1);
        ++frames;
    }
    EXPECT_EQ(world.Eval("ended"), Value(1));
    EXPECT_LT(glm::length(world.CutPosition() - world.Orbit()), 1e-4f) << "bound again on the frame it ended";

    // 2^32 + 3 is the telling id, as a number and as the text 4294967299: cut to 32 bits it would
    // become 3 and play a real preset. The id 9 lies past the four presets, and 1e300 fits no
    // integer type.
    for (const char* id : {"'three'", "9", "-1", "2^32 + 3", "1e300", "'4294967299'"}) {
        world.Lua(std::string("send('CG_CAMERA_SHAKE_BY_ID', ") + id + ")");
        EXPECT_FALSE(world.cut->curShakeData()) << id;
    }
    // The bad ids above were dropped without an error line.
    EXPECT_TRUE(log.Errors().empty());

    // A turn-back has no saved view here: it never starts and holds the camera still until the next shake.
    world.Lua("send('CG_CAMERA_SHAKE_BY_ID', 1)");
    EXPECT_TRUE(log.Contains("error~~~"));
    const Vector3 held = world.CutPosition();
    // Moves the target by 10 units, so a camera that still followed it would give itself away.
    world.Lua("actor.transform.position = V(60, 0, 0)");
    world.Frames(3);
    EXPECT_EQ(world.CutPosition(), held);
    // This move takes the place of the waiting turn-back and lasts 0.1 s. Six frames cover it and
    // the return to the orbit.
    world.Lua("send('CG_CAMERA_VALUE_TO', '10|145|30|0|0|0|0.1')");
    world.Frames(6);
    // `Orbit()` is written for the actor at x = 50, so the new centre is spelled out here.
    EXPECT_LT(glm::length(world.CutPosition() - (Vector3(60, 0, 0) + world.cut->curRelativePos)), 1e-4f);
    // Three shakes were accepted in this test, but two ends were reported.
    EXPECT_EQ(world.Eval("ended"), Value(2));
}

TEST(CutSceneCamera, ValueMovesNeedTheirFields) {
    CutSceneWorld world;
    world.Start();
    const struct {
        // An offset move needs three numbers and a duration. A move to values needs seven fields:
        // distance, two angles, three offset parts and a duration. The wrap method is an optional
        // eighth, which must be a number if it is there.
        const char* name;
        const char* body;
        bool starts;
    } cases[] = {
        {"CG_CAMERA_VALUE_OFFSET", "'2|0|0|0.5'", true},
        {"CG_CAMERA_VALUE_OFFSET", "'2|0|0'", false},
        {"CG_CAMERA_VALUE_OFFSET", "'2|0|0|soon'", false},
        {"CG_CAMERA_VALUE_OFFSET", "'2|x|0|0.5'", false},
        {"CG_CAMERA_VALUE_TO", "'12|145|41|0|1|0|0.5'", true},
        {"CG_CAMERA_VALUE_TO", "'12|145|41|0|1|0|0.5|x'", false},
        {"CG_CAMERA_VALUE_TO", "'12|145|41|0|1|0'", false},
        {"CG_CAMERA_VALUE_TO", "12", false},
        // Numbers beyond what the camera's floats hold are no numbers to it; a wrap method beyond 0 to 2 is no wrap.
        {"CG_CAMERA_VALUE_OFFSET", "'1e39|0|0|0.5'", false},
        {"CG_CAMERA_VALUE_OFFSET", "'2|0|0|1e39'", false},
        {"CG_CAMERA_VALUE_TO", "'12|145|41|0|1|0|0.5|1e30'", true},
    };
    for (const auto& c : cases) {
        world.Lua(std::string("send('") + c.name + "', " + c.body + ")");
        EXPECT_EQ(world.cut->curShakeData() != nullptr, c.starts) << c.name << " " << c.body;
        // Twenty frames outlast the 0.5 s moves, which take about 15, so a row that must not start
        // is not judged by the shake of the row before.
        world.Frames(20);
    }
}

TEST(CutSceneTools, QueueClipsDriveTheViewAndCallEveryFrame) {
    CutSceneWorld world;
    auto& actor = *engine::SceneObject::Find("actor");
    auto& player = actor.AddComponent<engine::ClipPlayer>();
    // Nothing plays by itself, so what the loop below sees comes from `PlayQueue`.
    player.playAutomatically = false;
    for (const char* name : {"a", "b"}) {
        auto clip = std::make_shared<engine::AnimationClip>(name);
        clip->SetLength(0.2f);
        player.AddClip(clip, name);
    }
    world.Lua("Util.PlayQueue(actor, 'a|b')");
    std::string seen;
    for (int i = 0; i < 20; ++i) {
        // Notes the clip before each frame runs, so the first letter is the state right after
        // `PlayQueue`, and "ab" shows that b follows a without a gap.
        seen += player.IsPlaying("a") ? 'a' : player.IsPlaying("b") ? 'b' : '-';
        world.Frames(1);
    }
    EXPECT_EQ(seen.substr(0, 1), "a");
    EXPECT_NE(seen.find("ab"), std::string::npos) << seen;
    EXPECT_EQ(seen.back(), '-') << seen;
    world.Lua("Util.PlayQueue(actor, 'a|b')");
    world.Frames(3);
    EXPECT_FALSE(player.IsPlaying()) << "the queue went on from where the first one ended";

    // The second `InitCg` replaces the first callback, so three frames give "0 3". The field of
    // view is the actor's x scale times the factor: 0.3 * 100 = 30.
    world.Lua(R"lua(
        first, second = 0, 0
        Util.InitCg(actor, function() first = first + 1 end)
        Util.InitCg(actor, function() second = second + 1 end)
        actor.transform.localScale = V(0.3, 1, 1)
        Util.AddChangeCameraView(actor, cg, 100)
    )lua");
    world.Frames(3);
    EXPECT_EQ(world.Eval("first .. ' ' .. second"), Value("0 3"));
    EXPECT_NEAR(engine::SceneObject::Find("cg")->GetComponent<engine::Camera>()->fieldOfView, 30, 1e-4f);
}

TEST(CutScene, TargetsAndCamerasMayGoAtAnyTime) {
    CutSceneWorld world;
    world.Start("; send('CAMERA_SET_USE_DELAY', '1|0.2')");
    // Both cameras have a shake running, and the cut-scene camera is smoothing, when their targets
    // go. The next 20 frames carry the shakes past their end with no target left.
    world.Lua(R"lua(
        send("CG_CAMERA_SHAKE_BY_ID", 3)
        send("CAMERA_SHAKE_BY_SKILLEVENT", 3)
        actor:Destroy()
        player:Destroy()
    )lua");
    world.Frames(20);
    // The script variable `actor` still names the destroyed object, so this binds a camera to a
    // target that is already gone.
    world.Lua("send('CG_CAMERA_BIND', actor, '10|30|145|0'); send('CG_END'); send('CAMERA_SHAKE_BY_SKILLEVENT', 0)");
    world.Frames(5);
    // From here on `world.cut` and `world.follow` must not be used, as their objects are
    // destroyed; the rest goes through the scripts.
    world.Lua("cg:Destroy(); follow:Destroy()");
    world.Frames(1);
    world.Lua(R"lua(
        send("CG_CAMERA_SHAKE_BY_ID", 3)
        send("CAMERA_SHAKE_BY_SKILLEVENT", 0)
        send("CHANGE_CAMERA_TARGET", Engine.SceneObject.New("late").transform)
    )lua");
    world.Frames(5);
    // With both cameras gone the query answers 0 instead of failing.
    EXPECT_EQ(world.Eval("EM:GetCurCameraParams(1)"), Value(0));
}

}  // namespace
}  // namespace kv
