#include "engine/animation/clip_player.h"
#include "engine/core/component_type.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/image.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "framework/core/app_const.h"
#include "framework/core/script_host_fixture.h"
#include "framework/toolkit/toolkit_bindings.h"
#include "framework/toolkit/util_scene_objects.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace kv {
namespace {

using engine::SceneObject;
using script::Value;
using script::ValueList;

/// Stand-ins for components that other layers define and register by name.
class ParticleEnder final : public engine::Component {};
class JoyStick final : public engine::Component {};
class PageCentre final : public engine::Component {
public:
    int inits = 0;
    script::LuaFunction callback;
};
class Looker final : public engine::Component {
public:
    std::vector<script::ValueList> calls;
};

/// A client whose scripts reach the toolkit, with the engine's component types and the stand-ins registered by
/// the names the keys use. Scripts make objects; the test looks at them through `Find`.
class SceneObjectToolkit : public ::testing::Test {
protected:
    SceneObjectToolkit() {
        auto& types = m_host.engine.Service<engine::ComponentTypes>();
        engine::RegisterRenderTypes(types);
        engine::RegisterPhysicsComponents(types);
        engine::RegisterGuiComponentTypes(types);
        engine::RegisterAnimationComponents(types);
        types.Register<ParticleEnder>("DestoryParticleWhenOver");
        types.Register<JoyStick>("UI_JoyStick");
        types.Register<PageCentre>("UICenterOnChild");
        types.Register<Looker>("ELooker");
        Util::ComponentKeyHooks::Instance().calls["ELooker"] = [](engine::Component& component,
                                                                  const script::ValueList& args) {
            static_cast<Looker&>(component).calls.push_back(args);
        };
        Util::ComponentKeyHooks::Instance().setups["UICenterOnChild"] = [](engine::Component& component, bool added,
                                                                           const script::LuaFunction& callback) {
            auto& centre = static_cast<PageCentre&>(component);
            if (!added) ++centre.inits;
            if (callback) centre.callback = callback;
        };
        AppConst::Instance().SetCanDebug(true);
        Lua("function New(name, parent) local go = Engine.SceneObject.New(name) "
            "if parent then go.transform:SetParent(parent.transform) end return go end");
    }
    ValueList Lua(std::string_view code) { return m_host.Lua(code); }
    Value Eval(const std::string& expression) {
        auto results = Lua("return " + expression);
        return results.empty() ? Value() : results.front();
    }
    static SceneObject& Find(const char* name) { return *SceneObject::Find(name); }
    static std::string ChildNames(const SceneObject& parent) {
        std::string names;
        for (auto* child : parent.transform().children())
            names += child->sceneObject().name() + (child->sceneObject().activeSelf() ? "+" : "-") + " ";
        return names;
    }

    testing::ScriptHost m_host{RegisterToolkitBindings};
};

TEST_F(SceneObjectToolkit, ChildrenAreFoundRecycledAndPutAway) {
    Lua(R"lua(
        list = New("list")
        template = New("template")
        New("Item_1", list)
        New("Item_2", list).active = false
        picked = Util.GetGameObject(list, template, "Item_")
    )lua");
    EXPECT_EQ(ChildNames(Find("list")), "Item_1+ Item_+ ") << "the inactive item is taken and renamed";
    Lua("copy = Util.GetGameObject(list, template, 'Item_')");
    EXPECT_EQ(ChildNames(Find("list")), "Item_1+ Item_+ Item_+ ") << "all busy: a new copy";
    EXPECT_EQ(Eval("Util.GetChildCount(list)"), Value(3));
    EXPECT_EQ(Eval("Util.Child(list, 'Item_1').name"), Value("Item_1"));
    EXPECT_EQ(Eval("Util.Peer(Util.Child(list, 'Item_1'), 'Item_1').name"), Value("Item_1"));
    EXPECT_EQ(Eval("Util.Child(list, 'Nothing')"), Value());
    Lua("Util.CleanChildObject(list, 'Item_')");
    EXPECT_EQ(ChildNames(Find("list")), "Item_1- Item_- Item_- ");

    Lua(R"lua(
        rows = New("rows")
        New("A1", rows) New("B", rows) New("A2", rows).active = false New("A3", rows)
        local result = Util.CleanChildObjectForIndex(rows, "A")
        first, count = result[1], result[2]
    )lua");
    EXPECT_EQ(Lua("return first, count"), (ValueList{0, 2}));
    EXPECT_EQ(ChildNames(Find("rows")), "B+ A2- A1- A3- ");

    Lua("pool = New('pool') Util.GetGameObjectFromPool(pool)");
    EXPECT_EQ(Eval("Util.GetGameObjectFromPool(pool)"), Value()) << "no template, nothing";
    Lua("New('Cell', pool)");
    Find("pool").transform().GetChild(0)->SetLocalPosition({0, 2, 0});
    Lua("Util.GetGameObjectFromPool(pool)");
    EXPECT_EQ(ChildNames(Find("pool")), "Cell+ Cell+ ");
    EXPECT_EQ(Find("pool").transform().GetChild(1)->localPosition(), engine::Vector3(0, 2, 0));
    Lua("Util.ClearChild(pool)");
    m_host.engine.RunFrame();
    EXPECT_EQ(Eval("Util.GetChildCount(pool)"), Value(0));
}

TEST_F(SceneObjectToolkit, ComponentsAreAddedByKeyOnceOrEveryTimeAsTheKeySays) {
    testing::LogCapture logs;
    Lua(R"lua(
        go = New("go")
        Util.AddComponentByKey("DestroyParticleWhenOver", go)
        Util.AddComponentByKey("DestoryParticleWhenOver", go)
        Util.AddComponentByKey("UI_JoyStick", go)
        Util.AddComponentByKey("UI_JoyStick", go)
        Util.AddComponentByKey("Nope", go)
        Util.AddComponentByKey("Button", nil)
        boxed = 0
        Util.AddComponentByKey("BoxCollider", go, function() boxed = boxed + 1 end)
        Util.AddComponentByKey("BoxCollider", go, function() boxed = boxed + 1 end)
        first = function() end
        Util.AddComponentByKey("UICenterOnChild", go, first)
        Util.AddComponentByKey("UICenterOnChild", go)
    )lua");
    SceneObject& go = Find("go");
    EXPECT_EQ(go.GetComponents<ParticleEnder>().size(), 1u);
    EXPECT_EQ(go.GetComponents<JoyStick>().size(), 2u);
    EXPECT_EQ(go.GetComponents<engine::BoxCollider>().size(), 1u);
    EXPECT_EQ(Eval("boxed"), Value(2));
    auto* centre = go.GetComponent<PageCentre>();
    EXPECT_EQ(centre->inits, 1) << "a second request re-initialises";
    EXPECT_TRUE(centre->callback) << "and keeps the function without a new one";
    EXPECT_TRUE(logs.Contains("AddComponentByKey,没有识别的key:Nope"));
    EXPECT_TRUE(logs.Contains("AddComponentByKey: the object to add to is missing"));

    // A button already there keeps its image's raycast flag.
    Lua("plain = New('plain') Util.AddComponentByKey('Button', plain)");
    Find("plain").GetComponent<engine::Button>();
    auto& image = Find("plain").AddComponent<engine::Image>();
    image.SetRaycastTarget(false);
    Lua("Util.AddComponentByKey('Button', plain)");
    EXPECT_FALSE(image.raycastTarget());
    EXPECT_EQ(Find("plain").GetComponent<engine::Button>()->transition(), engine::Selectable::Transition::None);

    EXPECT_EQ(Lua("return Util.HasComponent(go, 'UI_JoyStick'), Util.HasComponent(go, 'Camera')"),
              (ValueList{true, false}));
    Lua("Util.SetComponentEnable(go, 'BoxCollider', false) Util.RemoveComponent(go, 'DestoryParticleWhenOver')");
    EXPECT_FALSE(go.GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(go.GetComponent<ParticleEnder>());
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
    EXPECT_FALSE(body->useGravity);
    EXPECT_EQ(body->constraints, engine::kFreezeAll);
    EXPECT_EQ(Find("hero").GetComponent<engine::CapsuleCollider>()->center, engine::Vector3(0, 1, 0));

    Find("wolf").AddComponent<engine::Rigidbody>();
    auto& capsule = Find("wolf").AddComponent<engine::CapsuleCollider>();
    capsule.height = 5;
    capsule.isTrigger = true;
    Lua("Util.InitModelRigidbody(wolf, false, 2)");
    m_host.engine.RunFrame();
    EXPECT_FALSE(Find("wolf").GetComponent<engine::Rigidbody>()) << "only the main player keeps a body";
    EXPECT_EQ(Find("wolf").GetComponents<engine::CapsuleCollider>().size(), 1u);
    EXPECT_EQ(capsule.height, 5) << "an existing capsule keeps its shape";
    EXPECT_FALSE(capsule.isTrigger);

    EXPECT_EQ(Lua("return Util.IsGameObjectEmpty(hero), Util.NameToLayer('Entity'), Util.NameToLayer('Moon')"),
              (ValueList{true, 8, -1}));
    Lua("hero:Destroy()");
    EXPECT_EQ(Eval("Util.IsGameObjectEmpty(hero)"), Value(false)) << "a destroyed object is not there";

    Lua(R"lua(
        panel = New("panel") Util.SetGameObjectLayer(panel, "UI")
        tip = New("tip", wolf) Util.SetLayerRecursivelyByName(wolf, "Entity")
        Util.SetActiveWithLayer(panel, tip, false)
    )lua");
    EXPECT_EQ(Find("wolf").layer(), 8);
    EXPECT_EQ(Find("wolf/tip").layer(), 4) << "hidden on the water layer";
    EXPECT_TRUE(Find("wolf/tip").activeSelf());
    Lua("Util.SetActiveWithLayer(panel, tip, true)");
    EXPECT_EQ(Find("wolf/tip").layer(), 5);
    Lua("Util.SetActiveWithLayer(nil, tip, true)");
    EXPECT_EQ(Find("wolf/tip").layer(), 5);
    EXPECT_TRUE(logs.Contains("SetActiveWithLayer error,message is tip"));
}

TEST_F(SceneObjectToolkit, ShadersAreSwitchedOnEachRenderersOwnCopiesAndEffectsAreLeftAlone) {
    m_host.engine.Service<engine::ShaderLibrary>().LoadFolder(std::filesystem::path(std::getenv("KV_SOURCE_DIR")) /
                                                              "content/base/shaders");
    auto shared = std::make_shared<engine::Material>(engine::Shader::Find("ShaderLevel/SL_Charactor/AlphaTest"));
    auto glow = std::make_shared<engine::Material>(engine::Shader::Find("ShaderLevel/MainPlayerSuperMount"));
    Lua("model = New('model') New('wing', model) New('cape', model).active = false");
    SceneObject& model = Find("model");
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
    EXPECT_EQ(wing.sharedMaterial()->shader()->name(), "ShaderLevel/MainPlayerSuperMount");
    EXPECT_EQ(cape.sharedMaterial(), shared) << "inactive parts are not touched";
    EXPECT_EQ(shared->shader()->name(), "ShaderLevel/SL_Charactor/AlphaTest") << "the shared material is not";
    Lua("Util.ChangeModelUIShader(model)");
    EXPECT_EQ(body.sharedMaterial()->shader()->name(), "ShaderLevel/UI/UIModel");
    EXPECT_EQ(wing.sharedMaterial()->shader()->name(), "ShaderLevel/MainPlayerSuperMount");
    Lua("Util.SetRenderDisplay(model, false) Util.ToggleFog(true) Util.SetFogValue(5, 40)");
    EXPECT_FALSE(body.enabled());
    EXPECT_FALSE(wing.enabled());
    EXPECT_TRUE(cape.enabled());
    const auto& settings = engine::RenderSystem::Get().settings();
    EXPECT_TRUE(settings.fog);
    EXPECT_EQ(settings.fogEndDistance, 40);
}

TEST_F(SceneObjectToolkit, EffectComponentsAreFoundOrAddedOnceAndHandedTheirArguments) {
    testing::LogCapture logs;
    Lua(R"lua(
        eye, target = New("eye"), New("target")
        Util.AddLookTarget(eye, target)
        Util.AddLookTarget(eye, nil)
        Util.PlayQueue(eye, "Open|Close")
    )lua");
    EXPECT_EQ(Find("eye").GetComponents<Looker>().size(), 1u);
    const auto& calls = Find("eye").GetComponent<Looker>()->calls;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].front(), Value(&Find("target")));
    EXPECT_EQ(calls[1].front(), Value());
    EXPECT_TRUE(logs.Contains("the component CGQueuePlayAnimation is not in this client"));
}

TEST_F(SceneObjectToolkit, ClipsPlayOnTheModelOrTheFirstClipPlayerBelowIt) {
    Lua("model = New('model') skin = New('skin', model) Util.AddComponentByKey('Animation', skin)");
    auto* player = Find("model/skin").GetComponent<engine::ClipPlayer>();
    ASSERT_TRUE(player);
    EXPECT_FALSE(player->playAutomatically);
    auto clip = std::make_shared<engine::AnimationClip>("Wave");
    clip->SetLength(1);
    player->AddClip(clip);
    Lua("Util.PlayModelAction(model, 'Wave')");
    EXPECT_TRUE(player->IsPlaying("Wave"));
    Lua("Util.PlayModelAction(model, '') Util.StopAnimation(model)");
    EXPECT_FALSE(player->IsPlaying());
    Lua("called = 0 Util.addAnimationClip('anim/none', 'Wave', model, function() called = called + 1 end)");
    EXPECT_EQ(Eval("called"), Value(1)) << "without the bundle manager the script is still called back";
}

}  // namespace
}  // namespace kv
