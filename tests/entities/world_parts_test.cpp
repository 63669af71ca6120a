/*
 * Drives entity parts the way the game does, by sending messages from Lua, then runs frames and
 * reads the result from the C++ objects or from Lua globals. The tests cover visibility, touch and
 * trigger relays, billboards, and which entity the scenery culling is centred on. A part may need
 * a camera, so the camera has to be registered with the manager before the entities that use it
 * are made. AppConst, SceneMgr and CameraMakers are singletons that the tests read or set
 * directly.
 */
#include "assets/scene_mgr.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "entities/entity_world.h"
#include "framework/core/app_const.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace kv {
namespace {

using engine::Vector3;
using script::Value;
using testing::EntityWorld;

/// A world whose scene camera stands at the origin looking along +z.
struct CameraWorld : EntityWorld {
    // Creating the camera object is not enough: the manager learns of its main camera through this
    // message, which carries the object as its body.
    CameraWorld() {
        auto& object = engine::SceneObject::Create("cam");
        camera = &object.AddComponent<engine::Camera>();
        manager->OnMessage(Message(std::string("CREATE_MAIN_CAMERA"), engine::Ref<engine::Object>(&object)));
    }
    // Spawning goes through the script, while the position is set afterwards in C++. The result of
    // Find is dereferenced at once, so the key must be one for which the message really creates an
    // entity.
    MonoEntity& Spawn(const std::string& key, Vector3 position) {
        Lua("spawn('CREATE_MONSTER', '" + key + "')");
        MonoEntity& entity = *manager->Find(key);
        entity.transform().SetPosition(position);
        return entity;
    }
    engine::Camera* camera = nullptr;
};

TEST(CheckVisiblePart, EntitiesFarAwayBehindOrOffTheRecordedScreenAreNotVisible) {
    CameraWorld world;
    // The screen cases are unprojected at this depth, well within the 50 units that still count as
    // visible, so the distance limit cannot decide them.
    const float depth = 20;
    const struct {
        const char* what;
        Vector3 position;
        bool visible;
    } cases[] = {
        {"ahead, 50 units", {0, 0, 50}, true},
        {"ahead, 50.5 units", {0, 0, 50.5f}, false},
        {"behind", {0, 0, -5}, false},
        {"just inside the margin", world.camera->ScreenToWorldPoint({-99.5f, 10, depth}), true},
        {"just past the margin", world.camera->ScreenToWorldPoint({-100.5f, 10, depth}), false},
        // The recorded screen is 852 by 1136: the longer side bounds x, 1236 with the margin, and y 952.
        {"x inside the longer side", world.camera->ScreenToWorldPoint({1235, 10, depth}), true},
        {"x past the longer side", world.camera->ScreenToWorldPoint({1237, 10, depth}), false},
        {"y past the shorter side", world.camera->ScreenToWorldPoint({10, 953, depth}), false},
    };
    // The width is the shorter side here. A bound on x taken from the width would be 852 + 100 =
    // 952 and would wrongly reject the case at 1235.
    AppConst::Instance().OriginScreenWidth = 852;
    AppConst::Instance().OriginScreenHeight = 1136;
    int serial = 0;
    for (const auto& c : cases) {
        const std::string key = "2_" + std::to_string(++serial);
        world.Spawn(key, c.position);
        world.Lua("send('ENTITY_ADD_CHECK_VISIBLE_PART', nil, '" + key + "')");
        world.Lua("send('ENTITY_ADD_CHECK_VISIBLE_PART', nil, '" + key + "')");
        EXPECT_EQ(world.manager->Find(key)->partOrder().size(), 1u) << "a second visibility part adds nothing";
        // The part needs two frames: during the first it obtains the camera and the entity stays
        // unseen, and from the second on the flag follows the position. Checking after one frame
        // would fail for the visible cases.
        world.Frames(1);
        EXPECT_FALSE(world.manager->Find(key)->_bVisible) << c.what << ": unseen while the camera is fetched";
        world.Frames(1);
        EXPECT_EQ(world.manager->Find(key)->_bVisible, c.visible) << c.what;
    }
    // Key 2_2 belongs to the second case, 50.5 units ahead, which was just found not visible. Its
    // flag turning true shows that the checks are bypassed.
    AppConst::Instance().OptimizationStatus = false;
    world.Frames(1);
    EXPECT_TRUE(world.manager->Find("2_2")->_bVisible) << "without the optimisation everything is visible";
}

TEST(ScriptRelayParts, TouchesAndTriggerEntriesReachTheirScriptFunctions) {
    EntityWorld world;
    world.Lua(R"lua(
        touched, entered = 0, {}
        gate = spawn("CREATE_NPC", "3_1", nil, V(0, 0, 0))
        spawn("CREATE_NPC", "3_2")
        send("ENTITY_ADD_CAN_BEING_TOUCH_PART", function() touched = touched + 1 end, "3_1")
        send("ENTITY_ADD_TRIGGER_PART", function(other) entered[#entered + 1] = other.name end, "3_1")
    )lua");
    // The follow camera's tap test hands the tapped entity this message directly.
    for (const char* key : {"3_1", "3_2"})
        world.manager->Find(key)->OnMessage(Message(std::string("ENTITY_BEING_TOUCH")));
    EXPECT_EQ(world.Eval("touched"), Value(1)) << "an entity without a touch part ignores touches";
    // A second touch part is an error, unlike a second visibility part, which is ignored. The
    // trigger part also refuses a body that is not a function.
    EXPECT_THROW(world.Lua("send('ENTITY_ADD_CAN_BEING_TOUCH_PART', function() end, '3_1')"), std::exception);
    EXPECT_THROW(world.Lua("send('ENTITY_ADD_TRIGGER_PART', 5, '3_2')"), std::exception);

    MonoEntity& gate = *world.manager->Find("3_1");
    // The zone reaches from -1 to 1 on each axis. The stone's lower edge starts at y 2.75, so it
    // falls 1.75 units before it touches the zone.
    auto& zone = gate.sceneObject().AddComponent<engine::BoxCollider>();
    zone.size = Vector3(2);
    zone.isTrigger = true;
    auto& stone = engine::SceneObject::Create("stone");
    stone.transform().SetPosition({0, 3, 0});
    stone.AddComponent<engine::SphereCollider>().radius = 0.25f;
    stone.AddComponent<engine::Rigidbody>();
    // An entity whose own collider falls into another object's trigger hears nothing: only its triggers count.
    world.Lua("send('ENTITY_ADD_TRIGGER_PART', function(other) entered[#entered + 1] = 'walker' end, '3_2')");
    MonoEntity& walker = *world.manager->Find("3_2");
    walker.transform().SetPosition({6, 3, 0});
    walker.sceneObject().AddComponent<engine::SphereCollider>().radius = 0.25f;
    walker.sceneObject().AddComponent<engine::Rigidbody>();
    // The pit spans x 5 to 7, clear of the gate's zone, so the walker can only fall into the pit.
    // An entry named 'walker' would mean that the part also reports triggers belonging to others.
    auto& pit = engine::SceneObject::Create("pit");
    pit.transform().SetPosition({6, 0, 0});
    auto& pitZone = pit.AddComponent<engine::BoxCollider>();
    pitZone.size = Vector3(2);
    pitZone.isTrigger = true;
    world.Frames(40);
    EXPECT_EQ(world.Eval("table.concat(entered, ',')"), Value("stone"));

    world.Lua("send('REMOVE_ENTITY', nil, '3_1')");
    EXPECT_EQ(world.Eval("touched"), Value(1));
}

TEST(BillboardPart, AnEntityFacesTheCameraItFoundWhenItWasMade) {
    {
        // The inner scope destroys this world before the next one, with its camera, is built.
        EntityWorld world;
        world.Lua("spawn('CREATE_NPC', '3_1', nil, V(0, 0, 10))");
        world.Lua("send('ENTITY_ADD_BILLBOARD_PART', nil, '3_1')");
        world.Frames(1);
        EXPECT_EQ(world.manager->Find("3_1")->transform().rotation(), engine::Quaternion(1, 0, 0, 0))
            << "no camera, no turning";
    }

    CameraWorld cameras;
    cameras.manager->MainCamera()->transform().SetRotation(engine::EulerToQuaternion({20, 30, 0}));
    MonoEntity& sign = cameras.Spawn("3_2", {0, 0, 10});
    cameras.Lua("send('ENTITY_ADD_BILLBOARD_PART', nil, '3_2')");
    // The second message carries a different body, yet the entity still ends with a single part.
    cameras.Lua("send('ENTITY_ADD_BILLBOARD_PART', true, '3_2')");
    cameras.Frames(1);
    const engine::Transform& camera = cameras.manager->MainCamera()->transform();
    // The expected axes come from the camera's rotation alone: the sign turns parallel to the
    // screen and not towards the camera's position.
    EXPECT_LT(glm::distance(sign.transform().forward(), -camera.forward()), 1e-5f);
    EXPECT_LT(glm::distance(sign.transform().up(), camera.up()), 1e-5f);
    EXPECT_EQ(sign.partOrder().size(), 1u);
}

TEST(SceneCentre, TheMainPlayerAndTheCameraTargetCentreTheSceneryCulling) {
    CameraWorld world;
    world.Lua("spawn('CREATE_ROLE_MODEL', '4_1') spawn('CREATE_NPC', '3_1')");
    EXPECT_FALSE(SceneMgr::Instance().MainPlayer) << "a role model is no centre";
    world.Lua("hero = spawn('CREATE_MAIN_PLAYER', '1_1')");
    EXPECT_EQ(SceneMgr::Instance().MainPlayer.get(), world.manager->Find("1_1"));
    int turned = 0;
    // The counter stands in for the real retargeting, so the test can tell whether the message got
    // as far as the follow camera.
    CameraMakers::Instance().changeTarget = [&turned](MonoEntity&, engine::Ref<engine::Transform>) { ++turned; };
    world.Lua("send('CHANGE_CAMERA_TARGET', Engine.SceneObject.Find('3_1'))");
    EXPECT_EQ(SceneMgr::Instance().MainPlayer.get(), world.manager->MainPlayer()) << "no follow camera, no change";
    EXPECT_EQ(turned, 0);

    // The maker has to be installed before the next CREATE_MAIN_CAMERA, since that message is what
    // builds the follow camera. After it the same target message gets through and moves the
    // culling centre.
    CameraMakers::Instance().followCamera = [](engine::SceneObject& camera,
                                               engine::Ref<engine::Transform>) -> MonoEntity& {
        return camera.AddComponent<MonoEntity>();
    };
    world.Lua("follow = Engine.SceneObject.New('follow') send('CREATE_MAIN_CAMERA', follow)");
    world.Lua("send('CHANGE_CAMERA_TARGET', Engine.SceneObject.Find('3_1'))");
    EXPECT_EQ(turned, 1);
    EXPECT_EQ(SceneMgr::Instance().MainPlayer.get(), world.manager->Find("3_1"));
}

}  // namespace
}  // namespace kv
