// The registry's camera verbs on real camera components.
#include "assets/asset_manager.h"
#include "assets/interface_root.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "entities/entity_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv {
namespace {

using script::Value;
using testing::EntityWorld;

/// A world with a main player, two camera objects "follow" and "cg" made in C++ (so that the scripts find them by
/// name), plain entities standing in for the camera layer's controllers, and the view hooks recorded in order.
struct CameraVerbs : EntityWorld {
    // The hooks capture this, so the object must stay where it is for as long as they can be
    // called. The fog colour is set before any camera message, because the cameras take their
    // background from it. The script block comes last, since it looks up the two objects by name.
    CameraVerbs() {
        auto& makers = CameraMakers::Instance();
        makers.followCamera = [](engine::SceneObject& object, engine::Ref<engine::Transform>) -> MonoEntity& {
            return object.AddComponent<MonoEntity>();
        };
        makers.cgCamera = [](engine::SceneObject& object) -> MonoEntity& { return object.AddComponent<MonoEntity>(); };
        auto& view = SceneViewHooks::Instance();
        view.hudDisplay = [this](bool display) { heard.push_back(display ? "hud shown" : "hud hidden"); };
        view.fullScreenInterface = [this](bool open) { heard.push_back(open ? "full screen" : "world back"); };
        engine::RenderSystem::Get().settings().fogColor = {0.1f, 0.2f, 0.3f, 0.4f};
        follow = &engine::SceneObject::Create("follow").AddComponent<engine::Camera>();
        cg = &engine::SceneObject::Create("cg").AddComponent<engine::Camera>();
        Lua(R"lua(
            spawn("CREATE_MAIN_PLAYER", "1_1")
            follow = Engine.SceneObject.Find("follow")
            cg = Engine.SceneObject.Find("cg")
        )lua");
    }
    // Plain pointers: the components belong to their scene objects, and a test must not use them
    // after removing those.
    engine::Camera* follow = nullptr;
    engine::Camera* cg = nullptr;
    std::vector<std::string> heard;
};

/// An entity that writes its name and pass into a journal whenever the registry ticks it.
class TickJournal final : public MonoEntity {
public:
    // The journal is used without a null check, so it has to be set before the first frame.
    void EntityUpdate() override { journal->push_back(sceneObject().name()); }
    void NewLateUpdate() override { journal->push_back(sceneObject().name() + " late"); }
    std::vector<std::string>* journal = nullptr;
};

// The camera is registered before 2_1 and 2_2 but still ticks after them, so its place does not
// come from the order of adding. The main player ticks too but leaves no entry, since it is no
// TickJournal. Removing the camera also destroys its scene object.
TEST(SceneCamera, TheFollowCameraTicksLastInBothPassesUntilItIsRemoved) {
    EntityWorld world;
    std::vector<std::string> journal;
    auto journalOn = [&journal](engine::SceneObject& object) -> TickJournal& {
        auto& entity = object.AddComponent<TickJournal>();
        entity.journal = &journal;
        return entity;
    };
    CameraMakers::Instance().followCamera =
        [&](engine::SceneObject& object, engine::Ref<engine::Transform>) -> MonoEntity& { return journalOn(object); };
    world.Lua(R"lua(spawn("CREATE_MAIN_PLAYER", "1_1"))lua");
    auto& follow = engine::SceneObject::Create("follow");
    world.manager->OnMessage(Message(std::string("CREATE_MAIN_CAMERA"), engine::Ref<engine::Object>(&follow)));
    for (const char* key : {"2_1", "2_2"}) world.manager->addEntity(key, journalOn(engine::SceneObject::Create(key)));
    world.Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"2_1", "2_2", "follow", "2_1 late", "2_2 late", "follow late"}));
    world.Lua(R"lua(send("REMOVE_ENTITY", nil, "MainCamera"))lua");
    journal.clear();
    world.Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"2_1", "2_2", "2_1 late", "2_2 late"}));
    EXPECT_FALSE(engine::SceneObject::Find("follow"));
}

// CG_END shows the name plates even when no cut scene is running, which gives the first entry.
// After that, creating the cut scene camera hides them and makes it the MainCamera, and the second
// CG_END shows them again and gives the role back to the follow camera.
TEST(SceneCamera, CamerasClearToTheFogAndACutSceneHidesTheNamePlatesUntilItEnds) {
    CameraVerbs world;
    world.Lua(R"lua(send("CG_END"))lua");
    EXPECT_EQ(world.heard, (std::vector<std::string>{"hud shown"})) << "no cut scene: only the plates are shown";
    world.Lua(R"lua(send("CREATE_MAIN_CAMERA", follow))lua");
    world.Lua(R"lua(send("CREATE_CG_CAMERA", cg, "10_1"))lua");
    for (engine::Camera* camera : {world.follow, world.cg}) {
        EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::SolidColor) << camera->name();
        EXPECT_EQ(camera->backgroundColor, engine::Color(0.1f, 0.2f, 0.3f, 0.4f)) << camera->name();
    }
    EXPECT_EQ(world.Eval("EM.MainCamera == cg:GetComponent('Camera')"), Value(true));
    world.Lua(R"lua(send("CG_END"))lua");
    EXPECT_EQ(world.heard, (std::vector<std::string>{"hud shown", "hud hidden", "hud shown"}));
    EXPECT_EQ(world.Eval("EM.MainCamera.name"), Value("follow"));
}

TEST(SceneCamera, TheFarPlaneAndTheCullingMaskChangeOnTheCameraInUse) {
    CameraVerbs world;
    world.Lua(R"lua(send("CHANGE_MAIN_CAMERA_CLIPLANCE", 250))lua");  // no camera yet: nothing to change
    world.Lua(R"lua(send("CREATE_MAIN_CAMERA", follow) send("CREATE_CG_CAMERA", cg, "10_1"))lua");
    // The steps build on each other. From all bits set, the first clears UI (5) and Entity (8),
    // the second restores 5, the third clears 31, which is where an unknown layer name ends up,
    // and the fourth restores 8 and 31. Only "1" is shown to add layers; "0" and "cut" both remove
    // them.
    const struct {
        const char* call;
        uint32_t mask;
    } steps[] = {
        {R"lua(send("CG_CAMERA_CHANGE_MASK", "UI|Entity", "0"))lua", ~((1u << 5) | (1u << 8))},
        {R"lua(send("CG_CAMERA_CHANGE_MASK", "UI", "1"))lua", ~(1u << 8)},
        {R"lua(send("CG_CAMERA_CHANGE_MASK", "NoSuchLayer", "cut"))lua", ~((1u << 8) | (1u << 31))},
        {R"lua(send("CG_CAMERA_CHANGE_MASK", "Entity|NoSuchLayer", "1"))lua", 0xFFFFFFFFu},
    };
    for (const auto& step : steps) {
        world.Lua(step.call);
        EXPECT_EQ(world.cg->cullingMask, step.mask) << step.call;
    }
    world.Lua(R"lua(send("CHANGE_MAIN_CAMERA_CLIPLANCE", 250))lua");
    EXPECT_EQ(world.cg->farClipPlane, 250);
    EXPECT_EQ(world.follow->farClipPlane, 1000) << "only the camera in use";
    EXPECT_EQ(world.follow->cullingMask, 0xFFFFFFFFu);
    // A value that is no number raises a script error, so pcall reports false.
    EXPECT_EQ(world.Eval("pcall(send, 'CHANGE_MAIN_CAMERA_CLIPLANCE', 'far')"), Value(false));
}

// Messages sent before there is a camera leave no entry, and creating the camera adds none either,
// so the three entries come from the three later calls.
TEST(SceneCamera, HidingTheCameraOpensTheFullScreenInterfaceModeAndShowingItEndsIt) {
    CameraVerbs world;
    world.Lua(R"lua(send("ENTITY_SET_ACTIVE", "false", "MainCamera"))lua");
    EXPECT_TRUE(world.heard.empty()) << "no camera yet: nothing happens";
    world.Lua(R"lua(send("CREATE_MAIN_CAMERA", follow) send("ENTITY_SET_ACTIVE", "false", "MainCamera"))lua");
    EXPECT_FALSE(world.follow->sceneObject().activeSelf());
    world.Lua(R"lua(send("ENTITY_SET_ACTIVE", "true", "MainCamera"))lua");
    EXPECT_TRUE(world.follow->sceneObject().activeSelf());
    world.Lua(R"lua(send("ENTITY_SET_ACTIVE", nil, "MainCamera"))lua");
    // The hook and the object read the value differently. Only "false" reports the full screen
    // mode as open, while only "true" activates the object. With nil the hook therefore hears
    // "world back" although the camera ends up hidden.
    EXPECT_EQ(world.heard, (std::vector<std::string>{"full screen", "world back", "world back"}));
    EXPECT_FALSE(world.follow->sceneObject().activeSelf()) << "anything but \"true\" hides it";
}

// Without an interface root the field is nil and raises no error. Afterwards it has to be the very
// component found under UI_Root, not just some camera.
TEST(SceneCamera, TheInterfaceCameraIsTheRootCanvassWorldCamera) {
    EntityWorld world;
    EXPECT_EQ(world.Eval("EM.UICamera"), Value()) << "no interface root yet";
    world.facade.AddManager<AssetManager>(AssetManager::kManagerName);
    InterfaceRoot::Instance().CreateUIRoot();
    EXPECT_EQ(world.Eval("EM.UICamera == Engine.SceneObject.Find('UI_Root/UICamera'):GetComponent('Camera')"),
              Value(true));
}

}  // namespace
}  // namespace kv
