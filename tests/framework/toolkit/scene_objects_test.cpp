/*
 * Drives the scene-object functions of the Util toolkit from Lua and checks their effect on the
 * C++ scene. A script creates named objects with the New helper and calls a toolkit function; the
 * test then fetches the same objects by name and inspects components, layers, order and materials.
 * Component names work because the constructor registers the engine, UI and combat types, and Util
 * is there because its bindings are added before the script host is made. Several checks run a
 * frame first, since destroyed objects and components are taken away during one.
 */
#include "combat/combat_bindings.h"
#include "combat/cut_scene_components.h"
#include "combat/effect_finishers.h"
#include "engine/animation/clip_player.h"
#include "engine/core/component_type.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/image.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "framework/core/app_const.h"
#include "framework/core/lua_behaviour.h"
#include "framework/core/script_host_fixture.h"
#include "framework/toolkit/toolkit_bindings.h"
#include "framework/toolkit/util_scene_objects.h"
#include "support/log_capture.h"
#include "ui/hud_text_entity.h"
#include "ui/scroll_listeners.h"
#include "ui/touch_listeners.h"
#include "ui/ui_canvas_renderer_ctrl.h"
#include "ui/ui_center_on_child.h"
#include "ui/ui_component_types.h"
#include "ui/ui_joy_stick.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace kv {
namespace {

using engine::SceneObject;
using script::Value;
using script::ValueList;

/// A client whose scripts reach the toolkit, with the engine's and the game layers' component types registered. Scripts
/// make objects; the test looks at them through `Find`.
class SceneObjectToolkit : public ::testing::Test {
protected:
    // The member m_host is complete before this body runs, so the engine's services and Lua can be
    // used here. Types must be registered before a script names them, as in
    // GetComponent('Camera').
    SceneObjectToolkit() {
        auto& types = m_host.engine.Service<engine::ComponentTypes>();
        engine::RegisterRenderTypes(types);
        engine::RegisterPhysicsComponents(types);
        engine::RegisterGuiComponentTypes(types);
        engine::RegisterAnimationComponents(types);
        RegisterUiComponentTypes(types);
        RegisterCombatComponentTypes(types);
        AppConst::Instance().SetCanDebug(true);
        // Defines the Lua global that the tests build scenes with: it makes a named object, hangs
        // it under the parent if one is given, and returns it.
        Lua("function New(name, parent) local go = Engine.SceneObject.New(name) "
            "if parent then go.transform:SetParent(parent.transform) end return go end");
    }
    ValueList Lua(std::string_view code) { return m_host.Lua(code); }
    // Gives the first result of the expression, or nil when there is none; further results are
    // dropped.
    Value Eval(const std::string& expression) {
        auto results = Lua("return " + expression);
        return results.empty() ? Value() : results.front();
    }
    // The object must exist, as the result is dereferenced unchecked. A path such as "wolf/tip"
    // reaches a child.
    static SceneObject& Find(const char* name) { return *SceneObject::Find(name); }
    // Writes the children in sibling order, with "+" for active and "-" for inactive and a space
    // after each, so one comparison covers names, order and state.
    static std::string ChildNames(const SceneObject& parent) {
        std::string names;
        for (auto* child : parent.transform().children())
            names += child->sceneObject().name() + (child->sceneObject().activeSelf() ? "+" : "-") + " ";
        return names;
    }

    // The function runs after the engine starts and before the host is made, because the host must
    // find these bindings when it opens Lua.
    testing::ScriptHost m_host{[] {
        RegisterToolkitBindings();
        ScriptBindings::Instance().Add("LuaBehaviour", BindLuaBehaviour);
    }};
};

TEST_F(SceneObjectToolkit, ChildrenAreFoundRecycledAndPutAway) {
    Lua(R"lua(
        list = New("list")
        template = New("template")
        New("Item_1", list)
        New("Item_2", list).active = false
        picked = Util.GetGameObject(list, template, "Item_")
    )lua");
    // An inactive child whose name starts with the prefix is preferred to a new copy: Item_2 is
    // switched on and named exactly "Item_".
    EXPECT_EQ(ChildNames(Find("list")), "Item_1+ Item_+ ") << "the inactive item is taken and renamed";
    Lua("copy = Util.GetGameObject(list, template, 'Item_')");
    EXPECT_EQ(ChildNames(Find("list")), "Item_1+ Item_+ Item_+ ") << "all busy: a new copy";
    EXPECT_EQ(Eval("Util.GetChildCount(list)"), Value(3));
    EXPECT_EQ(Eval("Util.Child(list, 'Item_1').name"), Value("Item_1"));
    // Peer searches among the siblings, starting from a child, and the child itself can be the
    // answer.
    EXPECT_EQ(Eval("Util.Peer(Util.Child(list, 'Item_1'), 'Item_1').name"), Value("Item_1"));
    EXPECT_EQ(Eval("Util.Child(list, 'Nothing')"), Value());
    Lua("Util.CleanChildObject(list, 'Item_')");
    // Children with the prefix are switched off, not destroyed, so a later GetGameObject can take
    // them again.
    EXPECT_EQ(ChildNames(Find("list")), "Item_1- Item_- Item_- ");

    Lua(R"lua(
        rows = New("rows")
        New("A1", rows) New("B", rows) New("A2", rows).active = false New("A3", rows)
        local result = Util.CleanChildObjectForIndex(rows, "A")
        first, count = result[1], result[2]
    )lua");
    // A1 stood at index 0, and two matching rows, A1 and A3, were active and got put away. A2 was
    // inactive already and does not count.
    EXPECT_EQ(Lua("return first, count"), (ValueList{0, 2}));
    // Rows put away move to the end one after another: A1 goes last, then A3 behind it. A2 keeps
    // its place, and B does not match the prefix.
    EXPECT_EQ(ChildNames(Find("rows")), "B+ A2- A1- A3- ");

    Lua("pool = New('pool') Util.GetGameObjectFromPool(pool)");
    EXPECT_EQ(Eval("Util.GetGameObjectFromPool(pool)"), Value()) << "no template, nothing";
    Lua("New('Cell', pool)");
    // The offset on the template lets the check below show that a copy takes over its local
    // position.
    Find("pool").transform().GetChild(0)->SetLocalPosition({0, 2, 0});
    Lua("Util.GetGameObjectFromPool(pool)");
    // The first child serves as the template and stays active; the copy has the same name, with
    // nothing appended.
    EXPECT_EQ(ChildNames(Find("pool")), "Cell+ Cell+ ");
    EXPECT_EQ(Find("pool").transform().GetChild(1)->localPosition(), engine::Vector3(0, 2, 0));
    Lua("Util.ClearChild(pool)");
    // Cleared children are counted until a frame has taken them away.
    m_host.engine.RunFrame();
    EXPECT_EQ(Eval("Util.GetChildCount(pool)"), Value(0));
}

TEST_F(SceneObjectToolkit, EachKeyAddsItsComponentOnceOrEveryTimeAsTheKeySays) {
    testing::LogCapture logs;
    using Count = size_t (*)(const SceneObject&);
    // Each row names a key, a way to count the component it adds, and the count after two calls: 1
    // when the second call reuses the component, 2 when it adds another, as for UI_JoyStick and
    // Camera. The two spellings of the particle key lead to the same component type.
    const struct {
        const char* key;
        Count count;
        size_t afterTwo;
    } cases[] = {
        {"UICenterOnChild", [](const SceneObject& go) { return go.GetComponents<UICenterOnChild>().size(); }, 1},
        {"UICenterOnChildV2", [](const SceneObject& go) { return go.GetComponents<UICenterOnChildV2>().size(); }, 1},
        {"UIModelDrag", [](const SceneObject& go) { return go.GetComponents<UIModelDrag>().size(); }, 1},
        {"UI_JoyStick", [](const SceneObject& go) { return go.GetComponents<UI_JoyStick>().size(); }, 2},
        {"Camera", [](const SceneObject& go) { return go.GetComponents<engine::Camera>().size(); }, 2},
        {"BoxCollider", [](const SceneObject& go) { return go.GetComponents<engine::BoxCollider>().size(); }, 1},
        {"Button", [](const SceneObject& go) { return go.GetComponents<engine::Button>().size(); }, 1},
        {"UIPageEnterExitCallback",
         [](const SceneObject& go) { return go.GetComponents<UIPageEnterExitCallback>().size(); }, 1},
        {"DestroyParticleWhenOver",
         [](const SceneObject& go) { return go.GetComponents<DestoryParticleWhenOver>().size(); }, 1},
        {"DestoryParticleWhenOver",
         [](const SceneObject& go) { return go.GetComponents<DestoryParticleWhenOver>().size(); }, 1},
        {"DeactiveGoWhenParticleOver",
         [](const SceneObject& go) { return go.GetComponents<DeactiveGoWhenParticleOver>().size(); }, 1},
        {"UIMessageAnimation", [](const SceneObject& go) { return go.GetComponents<UIMessageAnimation>().size(); }, 1},
        {"Animation", [](const SceneObject& go) { return go.GetComponents<engine::ClipPlayer>().size(); }, 1},
        {"UICanvasRendererCtrl", [](const SceneObject& go) { return go.GetComponents<UICanvasRendererCtrl>().size(); },
         1},
    };
    Lua("called = 0 function note() called = called + 1 end");
    for (const auto& c : cases) {
        const std::string key = c.key;
        // The object is named after the key so that it can be found again below. Only the first of
        // the two calls passes the function, so a key that calls back at once raises the count by
        // one.
        Lua("local go = New('" + key + "') Util.AddComponentByKey('" + key + "', go, note) Util.AddComponentByKey('" +
            key + "', go)");
        EXPECT_EQ(c.count(Find(c.key)), c.afterTwo) << key;
    }
    EXPECT_EQ(Eval("called"), Value(1)) << "only the box collider calls its function at once";
    // These two components are also set up when added: a clip player does not start by itself, and
    // a camera clears depth only.
    EXPECT_FALSE(Find("Animation").GetComponent<engine::ClipPlayer>()->playAutomatically);
    EXPECT_EQ(Find("Camera").GetComponent<engine::Camera>()->clearFlags, engine::CameraClearFlags::Depth);

    // An unknown key or a nil object must be logged and not raised, as an error would leave Lua()
    // as an exception.
    Lua("go = New('go') Util.AddComponentByKey('Nope', go) Util.AddComponentByKey('Button', nil)");
    EXPECT_TRUE(logs.Contains("AddComponentByKey,没有识别的key:Nope"));
    EXPECT_TRUE(logs.Contains(" AddComponentByKey : The GameObject go is null !!! "));
    Lua(R"lua(
        Util.AddComponentByKey("UI_JoyStick", go)
        Util.AddComponentByKey("BoxCollider", go)
        Util.AddComponentByKey("DestoryParticleWhenOver", go)
    )lua");
    SceneObject& go = Find("go");

    // A button already there keeps its image's raycast flag.
    Lua("plain = New('plain') Util.AddComponentByKey('Button', plain)");
    Find("plain").GetComponent<engine::Button>();
    // The image arrives after the button, with its raycast flag off. A second call that set the
    // button up again would turn the flag on.
    auto& image = Find("plain").AddComponent<engine::Image>();
    image.SetRaycastTarget(false);
    Lua("Util.AddComponentByKey('Button', plain)");
    EXPECT_FALSE(image.raycastTarget());
    EXPECT_EQ(Find("plain").GetComponent<engine::Button>()->transition(), engine::Selectable::Transition::None);

    EXPECT_EQ(Lua("return Util.HasComponent(go, 'UI_JoyStick'), Util.HasComponent(go, 'Camera')"),
              (ValueList{true, false}));
    Lua("Util.RemoveComponent(go, 'DestoryParticleWhenOver')");
    // A removed component is out of reach at once, without a frame in between.
    EXPECT_FALSE(go.GetComponent<DestoryParticleWhenOver>());
}

TEST_F(SceneObjectToolkit, ComponentsByTypeNameAreThoseGetComponentFindsAndOnlyTheGamesOwnAreSwitched) {
    auto& panel = SceneObject::Create("panel");
    auto& collider = panel.AddComponent<engine::BoxCollider>();
    auto& behaviour = panel.AddComponent<LuaBehaviour>();
    auto& stick = panel.AddComponent<UI_JoyStick>();
    Lua("panel = Engine.SceneObject.Find('panel')");
    const struct {
        const char* type;
        bool found;
        engine::Component* switched;  // what SetComponentEnable turns off; null when nothing
    } cases[] = {{"LuaBehaviour", true, &behaviour},
                 {"UI_JoyStick", true, &stick},
                 {"BoxCollider", true, nullptr},
                 {"Camera", false, nullptr},
                 {"NoSuchType", false, nullptr}};
    for (auto [type, found, switched] : cases) {
        const std::string name = std::string("'") + type + "'";
        EXPECT_EQ(Eval("Util.HasComponent(panel, " + name + ")"), Value(found)) << type;
        if (found) {
            EXPECT_EQ(Eval("panel:GetComponent(" + name + ") ~= nil"), Value(true)) << type;
        }
        Lua("Util.SetComponentEnable(panel, " + name + ", false)");
        // Looks at all three components after each call, so that switching the wrong one is
        // noticed too. The box collider is found by name but stays enabled, being one of the
        // engine's own types.
        for (engine::Component* component :
             {static_cast<engine::Component*>(&collider), static_cast<engine::Component*>(&behaviour),
              static_cast<engine::Component*>(&stick)})
            EXPECT_EQ(component->enabled(), component != switched) << type;
        // Switches the component on again, so the next row starts with everything enabled.
        if (switched) switched->SetEnabled(true);
    }
    Lua("Util.RemoveComponent(panel, 'LuaBehaviour')");
    // The reference is still valid because no frame has run since the removal; the component is
    // merely marked, yet HasComponent already leaves it out.
    EXPECT_TRUE(behaviour.IsDestroying());
    EXPECT_EQ(Eval("Util.HasComponent(panel, 'LuaBehaviour')"), Value(false));
}

TEST_F(SceneObjectToolkit, TheEffectMembersGetOrAddTheirComponentAndHandItTheArguments) {
    Lua(R"lua(
        fx = New("fx")
        target = New("target")
    )lua");
    // Straight ahead on the z axis from the effect at the origin, so the expected forward
    // direction has a z of 1.
    Find("target").transform().SetPosition({0, 0, 5});
    Find("fx").AddComponent<engine::LineRenderer>();  // a line effect without lines puts itself away
    Lua(R"lua(
        eye = New("eye")
        eye:AddComponent("Camera")
        ticks = 0
        Util.AddLookTarget(fx, target)
        Util.AddLookTarget(fx, target)
        Util.AddLineEffectControler(fx, target, 2)
        Util.AddLineEffectControlerByPos(fx, target.transform.position)
        Util.InitCg(fx, function() ticks = ticks + 1 end)
        Util.AddChangeCameraView(fx, eye, 3)
        Util.PlayQueue(fx, "Idle|Attack")
    )lua");
    SceneObject& fx = Find("fx");
    ASSERT_EQ(fx.GetComponents<ELooker>().size(), 1u) << "a second call reuses the component";
    EXPECT_EQ(fx.GetComponent<ELooker>()->mLookTarget.get(), &Find("target").transform());
    // The call with a target and the call with a position share one component.
    EXPECT_EQ(fx.GetComponents<LineEffectControler>().size(), 1u);
    ASSERT_TRUE(fx.GetComponent<CGChangeView>());
    // The last argument, 3, lands in mul, and the camera is taken from the object that was passed.
    EXPECT_EQ(fx.GetComponent<CGChangeView>()->mul, 3);
    EXPECT_EQ(fx.GetComponent<CGChangeView>()->_camera.get(), Find("eye").GetComponent<engine::Camera>());
    ASSERT_TRUE(fx.GetComponent<CGQueuePlayAnimation>());
    // The clip names are split at "|" and keep their order.
    EXPECT_EQ(fx.GetComponent<CGQueuePlayAnimation>()->lstQueueAnimation, (std::vector<std::string>{"Idle", "Attack"}));
    m_host.engine.RunFrame();
    m_host.engine.RunFrame();
    EXPECT_EQ(Eval("ticks"), Value(2)) << "the cut scene's function runs every frame";
    m_host.engine.RunFrame();
    EXPECT_NEAR(fx.transform().forward().z, 1, 1e-4) << "the looker faces its target";
    // Passing nil is not ignored: it clears the target that the existing component had.
    Lua("Util.AddLookTarget(fx, nil)");
    EXPECT_FALSE(fx.GetComponent<ELooker>()->mLookTarget) << "no target, nothing to look at";
}

TEST_F(SceneObjectToolkit, ModelsGetTheirBodiesCapsulesLayersAndLiveness) {
    testing::LogCapture logs;
    Lua(R"lua(
        hero = New("hero")
        Util.InitModelRigidbody(hero, true, 2)
        wolf = New("wolf")
    )lua");
    auto* body = Find("hero").GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(body);
    // For the main player the body exists without being moved by physics: no gravity and all axes
    // frozen. A new capsule is centred at half the given height, so 2 gives a centre at y = 1.
    EXPECT_FALSE(body->useGravity);
    EXPECT_EQ(body->constraints, engine::kFreezeAll);
    EXPECT_EQ(Find("hero").GetComponent<engine::CapsuleCollider>()->center, engine::Vector3(0, 1, 0));

    Find("wolf").AddComponent<engine::Rigidbody>();
    auto& capsule = Find("wolf").AddComponent<engine::CapsuleCollider>();
    // The height 5 differs from the 2 passed below, so the test can tell a kept capsule from a
    // rebuilt one.
    capsule.height = 5;
    capsule.isTrigger = true;
    Lua("Util.InitModelRigidbody(wolf, false, 2)");
    // The body's removal is completed in this frame.
    m_host.engine.RunFrame();
    EXPECT_FALSE(Find("wolf").GetComponent<engine::Rigidbody>()) << "only the main player keeps a body";
    EXPECT_EQ(Find("wolf").GetComponents<engine::CapsuleCollider>().size(), 1u);
    EXPECT_EQ(capsule.height, 5) << "an existing capsule keeps its shape";
    // The trigger flag is the one setting checked here that changes on an existing capsule.
    EXPECT_FALSE(capsule.isTrigger);

    // IsGameObjectEmpty answers true for an object that is there and false for a destroyed one, so
    // callers must read true as "alive". A layer name that is not known gives -1.
    EXPECT_EQ(Lua("return Util.IsGameObjectEmpty(hero), Util.NameToLayer('Entity'), Util.NameToLayer('Moon')"),
              (ValueList{true, 8, -1}));
    Lua("hero:Destroy()");
    // The answer changes directly after Destroy, before any frame has run.
    EXPECT_EQ(Eval("Util.IsGameObjectEmpty(hero)"), Value(false)) << "a destroyed object is not there";

    Lua(R"lua(
        panel = New("panel") Util.SetGameObjectLayer(panel, "UI")
        tip = New("tip", wolf) Util.SetLayerRecursivelyByName(wolf, "Entity")
        Util.SetActiveWithLayer(panel, tip, false)
    )lua");
    EXPECT_EQ(Find("wolf").layer(), 8);
    // Hiding through the layer leaves the object active: false moves the tip to layer 4, and true
    // gives it the panel's layer, 5. Its own earlier layer, 8, is not restored.
    EXPECT_EQ(Find("wolf/tip").layer(), 4) << "hidden on the water layer";
    EXPECT_TRUE(Find("wolf/tip").activeSelf());
    Lua("Util.SetActiveWithLayer(panel, tip, true)");
    EXPECT_EQ(Find("wolf/tip").layer(), 5);
    Lua("Util.SetActiveWithLayer(nil, tip, true)");
    // Without a panel there is no layer to take over, so the tip keeps its layer and the log names
    // it.
    EXPECT_EQ(Find("wolf/tip").layer(), 5);
    EXPECT_TRUE(logs.Contains("SetActiveWithLayer error,message is tip"));
}

TEST_F(SceneObjectToolkit, ShadersAreSwitchedOnEachRenderersOwnCopiesAndEffectsAreLeftAlone) {
    // KV_SOURCE_DIR must be set in the environment, because a path cannot be built from a null
    // pointer. The shaders have to be loaded before Find can return them by name.
    m_host.engine.Service<engine::ShaderLibrary>().LoadFolder(std::filesystem::path(std::getenv("KV_SOURCE_DIR")) /
                                                              "content/base/bundles/shaders.ab");
    // The body and the cape share this material on purpose: a change made to the material itself,
    // instead of a copy, would show on the cape.
    auto shared = std::make_shared<engine::Material>(engine::Shader::Find("ShaderLevel/SL_Charactor/AlphaTest"));
    auto glow = std::make_shared<engine::Material>(engine::Shader::Find("ShaderLevel/MainPlayerSuperMount"));
    Lua("model = New('model') New('wing', model) New('cape', model).active = false");
    SceneObject& model = Find("model");
    // Gives the object a cube and a renderer with the material. The filter and renderer belong to
    // the object; the reference returned is for the checks below.
    auto dress = [](SceneObject& object, engine::MaterialPtr material) -> engine::MeshRenderer& {
        object.AddComponent<engine::MeshFilter>().sharedMesh = engine::Mesh::Cube();
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.SetSharedMaterial(std::move(material));
        return renderer;
    };
    auto& body = dress(model, shared);
    auto& wing = dress(model.transform().Find("wing")->sceneObject(), glow);
    auto& cape = dress(model.transform().Find("cape")->sceneObject(), shared);
    Lua("Util.ChangeShaderByKey(model, 'simple_rim')");
    EXPECT_EQ(body.sharedMaterial()->shader()->name(), "ShaderLevel/SL_Charactor/SimpleRim");
    // The wing's shader marks it as an effect part, so neither this change nor the one for UI
    // models replaces it.
    EXPECT_EQ(wing.sharedMaterial()->shader()->name(), "ShaderLevel/MainPlayerSuperMount");
    EXPECT_EQ(cape.sharedMaterial(), shared) << "inactive parts are not touched";
    EXPECT_EQ(shared->shader()->name(), "ShaderLevel/SL_Charactor/AlphaTest") << "the shared material is not";
    Lua("Util.ChangeModelUIShader(model)");
    EXPECT_EQ(body.sharedMaterial()->shader()->name(), "ShaderLevel/UI/UIModel");
    EXPECT_EQ(wing.sharedMaterial()->shader()->name(), "ShaderLevel/MainPlayerSuperMount");
    Lua("Util.SetRenderDisplay(model, false) Util.ToggleFog(true) Util.SetFogValue(5, 40)");
    // Hiding switches the active renderers off, the effect part included, and leaves the object
    // under the inactive cape as it was.
    EXPECT_FALSE(body.enabled());
    EXPECT_FALSE(wing.enabled());
    EXPECT_TRUE(cape.enabled());
    const auto& settings = engine::RenderSystem::Get().settings();
    EXPECT_TRUE(settings.fog);
    EXPECT_EQ(settings.fogEndDistance, 40);
}

TEST_F(SceneObjectToolkit, ClipsPlayOnTheModelOrTheFirstClipPlayerBelowIt) {
    // The player sits on the child while the calls below pass the parent, so the toolkit has to
    // search downwards.
    Lua("model = New('model') skin = New('skin', model) Util.AddComponentByKey('Animation', skin)");
    auto* player = Find("model/skin").GetComponent<engine::ClipPlayer>();
    ASSERT_TRUE(player);
    EXPECT_FALSE(player->playAutomatically);
    auto clip = std::make_shared<engine::AnimationClip>("Wave");
    clip->SetLength(1);
    player->AddClip(clip);
    Lua("Util.PlayModelAction(model, 'Wave')");
    EXPECT_TRUE(player->IsPlaying("Wave"));
    // An empty clip name is accepted without an error; the stop after it also goes through the
    // parent.
    Lua("Util.PlayModelAction(model, '') Util.StopAnimation(model)");
    EXPECT_FALSE(player->IsPlaying());
    Lua("called = 0 Util.addAnimationClip('anim/none', 'Wave', model, function() called = called + 1 end)");
    EXPECT_EQ(Eval("called"), Value(1)) << "without the bundle manager the script is still called back";
}

}  // namespace
}  // namespace kv
