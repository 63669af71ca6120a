/*
 * Gives scripts their operations on scene objects: finding and recycling children, layers,
 * components chosen by name, shaders, fog, effects and animation clips. Most functions look up
 * what they need on the object, act and keep nothing. Child lists serve as pools: CleanChildObject
 * and CleanChildObjectForIndex deactivate children, and GetGameObject and GetGameObjectFromPool
 * hand inactive ones out again before copying. Only addAnimationClip finishes later, in a loader
 * callback, and so holds its object through a Ref.
 */
#include "framework/toolkit/util_scene_objects.h"

#include "assets/render_layers.h"
#include "assets/resource_manager.h"
#include "base/error.h"
#include "base/log.h"
#include "combat/cut_scene_components.h"
#include "combat/effect_finishers.h"
#include "engine/animation/clip_player.h"
#include "engine/core/clone.h"
#include "engine/core/component_type.h"
#include "engine/core/engine.h"
#include "engine/gui/button.h"
#include "engine/gui/image.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "entities/parts/shader_tool.h"
#include "framework/core/facade.h"
#include "framework/core/util_log.h"
#include "script/engine/engine_bindings.h"
#include "ui/hud_text_entity.h"
#include "ui/scroll_listeners.h"
#include "ui/touch_listeners.h"
#include "ui/ui_canvas_renderer_ctrl.h"
#include "ui/ui_center_on_child.h"
#include "ui/ui_joy_stick.h"

#include <vector>

namespace kv::Util {
namespace {

using engine::SceneObject;

/// Calls change on each material copy of every renderer of go and its active descendants.
template <class Change>
void ForEachOwnMaterial(SceneObject& go, const Change& change) {
    // Materials without a shader are skipped, which lets the callbacks dereference
    // material.shader() without a check of their own.
    for (auto* renderer : go.GetComponentsInChildren<engine::Renderer>())
        for (auto& material : renderer->materials())
            if (material && material->shader()) change(*material);
}

// The object's own player wins; one further down is used only when it has none.
engine::ClipPlayer* ClipPlayerOf(SceneObject& go) {
    auto* own = go.GetComponent<engine::ClipPlayer>();
    return own ? own : go.GetComponentInChildren<engine::ClipPlayer>();
}

// A snapshot, inactive children included. Callers can reorder, deactivate or destroy children
// while they loop, since the list they walk does not change.
std::vector<SceneObject*> DirectChildren(const SceneObject& parent) {
    std::vector<SceneObject*> children;
    for (auto* child : parent.transform().children()) children.push_back(&child->sceneObject());
    return children;
}

// ---- the component keys ----

template <class T>
T& GetOrAdd(SceneObject& go) {
    // Repeated calls give the same component, so callers can set it up again without stacking
    // copies.
    auto* held = go.GetComponent<T>();
    return held ? *held : go.AddComponent<T>();
}

template <class T>
void AddWhenAbsent(SceneObject& go) {
    if (!go.GetComponent<T>()) go.AddComponent<T>();
}

/// A paged view is re-initialised when present; a new function replaces the held one.
template <class View>
void CentreOnChild(SceneObject& go, const script::LuaFunction& callback) {
    auto* view = go.GetComponent<View>();
    if (view)
        view->Init();
    else
        view = &go.AddComponent<View>();
    // An empty function leaves the held callback in place, so a view can be re-initialised without
    // losing it.
    if (callback) view->SetFuncCallback(callback);
}

/// The keys of the program's own components; false for a key that is none of them.
bool AddOwnComponent(std::string_view key, SceneObject& go, const script::LuaFunction& callback) {
    if (key == "UICenterOnChild") {
        CentreOnChild<UICenterOnChild>(go, callback);
    } else if (key == "UICenterOnChildV2") {
        CentreOnChild<UICenterOnChildV2>(go, callback);
    } else if (key == "UIModelDrag") {
        AddWhenAbsent<UIModelDrag>(go);
    } else if (key == "UI_JoyStick") {
        go.AddComponent<UI_JoyStick>();
    } else if (key == "UIPageEnterExitCallback") {
        // The callback is passed on only when the component is new; a later call for the same
        // object leaves the first one in force.
        if (!go.GetComponent<UIPageEnterExitCallback>()) go.AddComponent<UIPageEnterExitCallback>().Init(callback);
    } else if (key == "DestroyParticleWhenOver" || key == "DestoryParticleWhenOver") {
        // Both spellings of the key lead to the same component, so scripts may use either.
        AddWhenAbsent<DestoryParticleWhenOver>(go);
    } else if (key == "DeactiveGoWhenParticleOver") {
        AddWhenAbsent<DeactiveGoWhenParticleOver>(go);
    } else if (key == "UIMessageAnimation") {
        auto& animation = GetOrAdd<UIMessageAnimation>(go);
        // Unlike the page callback above, a new function is handed over on every call, also to an
        // animation that was already there.
        if (callback) animation.SetFuncCallback(callback);
    } else if (key == "UICanvasRendererCtrl") {
        AddWhenAbsent<UICanvasRendererCtrl>(go);
    } else {
        // Tells AddComponentByKey that nothing was added, which then logs the key.
        return false;
    }
    return true;
}

}  // namespace

// ---- children ----

SceneObject* Child(SceneObject* go, std::string_view path) {
    engine::Transform* found = go ? go->transform().Find(path) : nullptr;
    return found ? &found->sceneObject() : nullptr;
}

SceneObject* Peer(SceneObject* go, std::string_view path) {
    // The path starts at the parent, so it can reach siblings and also go itself. An object
    // without a parent has no peers and gives null.
    engine::Transform* parent = go ? go->transform().parent() : nullptr;
    engine::Transform* found = parent ? parent->Find(path) : nullptr;
    return found ? &found->sceneObject() : nullptr;
}

void ClearChild(SceneObject* go) {
    if (!go) return;
    // Works on the snapshot and from the last child to the first, so removals cannot disturb the
    // loop.
    auto children = DirectChildren(*go);
    for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->Destroy();
}

int32_t GetChildCount(SceneObject& go) { return static_cast<int32_t>(go.transform().childCount()); }

void SetChildVisiable(SceneObject& go, bool visible) {
    // Sets the direct children only; the active flags of deeper objects are not changed.
    for (auto* child : DirectChildren(go)) child->SetActive(visible);
}

// Reuses the first inactive child whose name begins with startName, or copies the prefab when
// there is none. With children "Row" (active) and "Row" (inactive), asking for "Row" activates the
// second; the next call makes a copy. An empty startName accepts any inactive child. A reused
// child keeps its position, scale and contents, so the caller has to fill it afresh.
SceneObject& GetGameObject(SceneObject& parent, const SceneObject& prefab, const std::string& startName) {
    SceneObject* taken = nullptr;
    for (auto* child : DirectChildren(parent)) {
        // A child that is being destroyed may still be listed; handing it out would give the
        // caller an object about to vanish.
        if (child->activeSelf() || child->IsDestroying()) continue;
        if (!startName.empty() && !child->name().starts_with(startName)) continue;
        child->SetActive(true);
        taken = child;
        break;
    }
    if (!taken) {
        taken = &engine::Instantiate(prefab);
        taken->transform().SetParent(&parent.transform(), true);
        // Scale and position are set after the parenting, because they are relative to the new
        // parent. The rotation is not reset.
        taken->transform().SetLocalScale(engine::Vector3(1));
        taken->transform().SetLocalPosition(engine::Vector3(0));
    }
    // Gives copies the name that later calls search for; a prefab named otherwise would never be
    // found again and each call would add another copy.
    if (!startName.empty()) taken->SetName(startName);
    return *taken;
}

// Returns matching children to the pool that GetGameObject draws from: they are deactivated, not
// destroyed. An empty startName matches all.
void CleanChildObject(SceneObject& parent, std::string_view startName) {
    for (auto* child : DirectChildren(parent))
        if (startName.empty() || child->name().starts_with(startName)) child->SetActive(false);
}

// Deactivates the active matches and moves them behind their siblings. With active children A0,
// B0, A1, C and "A", the result is {0, 2} and the order becomes B0, C, A0, A1. Without a match it
// is {-1, 0}.
std::pair<int32_t, int32_t> CleanChildObjectForIndex(SceneObject& parent, std::string_view startName) {
    std::vector<SceneObject*> collected;
    int32_t startIndex = -1;
    for (auto* child : DirectChildren(parent)) {
        if (!child->activeSelf() || !child->name().starts_with(startName)) continue;
        // The index is that of the first match before any move, so it tells where the group began
        // and not where it is now.
        if (collected.empty()) startIndex = static_cast<int32_t>(child->transform().GetSiblingIndex());
        collected.push_back(child);
    }
    for (auto* child : collected) {
        child->transform().SetAsLastSibling();
        child->SetActive(false);
    }
    return {startIndex, static_cast<int32_t>(collected.size())};
}

// The first child doubles as the template, so an empty parent gives null and the last remaining
// child should not be destroyed if the pool is to grow again.
SceneObject* GetGameObjectFromPool(SceneObject& parent) {
    auto children = DirectChildren(parent);
    if (children.empty()) return nullptr;
    for (auto* child : children)
        if (!child->activeSelf() && !child->IsDestroying()) {
            child->SetActive(true);
            return child;
        }
    const SceneObject& first = *children.front();
    SceneObject& copy = engine::Instantiate(first, &parent.transform());
    // Position and rotation are taken from the template, while the scale is set to 1 whatever the
    // template has.
    copy.transform().SetLocalPosition(first.transform().localPosition());
    copy.transform().SetLocalRotation(first.transform().localRotation());
    copy.transform().SetLocalScale(engine::Vector3(1));
    return &copy;
}

// ---- layers ----

void SetLayerRecursively(SceneObject& go, int layer) { RenderLayers::SetLayerRecursively(go, layer); }

void SetLayerRecursivelyByName(SceneObject& go, std::string_view layerName) {
    const int layer = RenderLayers::NameToLayer(layerName);
    // A negative number means an unknown name. It is raised as an error here, before any object
    // has been changed.
    if (layer < 0) throw Error("there is no layer named \"{}\"", layerName);
    SetLayerRecursively(go, layer);
}

// Changes this object alone; its children keep their layers, unlike in SetLayerRecursivelyByName.
void SetGameObjectLayer(SceneObject& go, std::string_view layerName) {
    const int layer = RenderLayers::NameToLayer(layerName);
    if (layer < 0) throw Error("there is no layer named \"{}\"", layerName);
    go.SetLayer(layer);
}

// Hands the negative number for an unknown name to the caller instead of raising an error.
int32_t NameToLayer(std::string_view layerName) { return RenderLayers::NameToLayer(layerName); }

void SetActiveWithLayer(SceneObject* parent, SceneObject& go, bool state) {
    if (!parent) {
        log::Error("SetActiveWithLayer error,message is {}", go.name());
        // Showing needs the parent's layer and has to stop here; hiding does not, so it goes on
        // after the log entry.
        if (state) return;
    }
    // Visibility is switched through the layer, so the active flag stays as it is. Children keep
    // their own layers.
    go.SetLayer(state ? parent->layer() : RenderLayers::Water);
}

// ---- components ----

void AddComponentByKey(std::string_view key, SceneObject* go, const script::LuaFunction& callback) {
    // Engine components are handled in this function and the program's own in AddOwnComponent.
    // What happens to the callback depends on the key: it may be called at once, stored in the
    // component or ignored.
    if (!go) {
        LogWarning(" AddComponentByKey : The GameObject go is null !!! ");
        return;
    }
    if (key == "Camera") {
        go->AddComponent<engine::Camera>().clearFlags = engine::CameraClearFlags::Depth;
    } else if (key == "BoxCollider") {
        if (!go->GetComponent<engine::BoxCollider>()) go->AddComponent<engine::BoxCollider>();
        // Called at once, whether the collider was just added or already there.
        if (callback) callback();
    } else if (key == "Button") {
        // A button that exists already is left with its transition and its image settings.
        if (go->GetComponent<engine::Button>()) return;
        go->AddComponent<engine::Button>().SetTransition(engine::Selectable::Transition::None);
        // The button is hit through the image, so the image has to accept pointer hits.
        if (auto* image = go->GetComponent<engine::Image>()) image->SetRaycastTarget(true);
    } else if (key == "Animation") {
        auto* player = go->GetComponent<engine::ClipPlayer>();
        if (!player) player = &go->AddComponent<engine::ClipPlayer>();
        // Also applied to a player found on the object, so clips start only when asked for.
        player->playAutomatically = false;
    } else if (!AddOwnComponent(key, *go, callback)) {
        log::Error("AddComponentByKey,没有识别的key:{}", key);
    }
}

// The shared lookup behind RemoveComponent, HasComponent and SetComponentEnable, which therefore
// accept the same type names.
engine::Component* FindComponent(script::State& scripts, SceneObject& go, std::string_view typeName) {
    return script::FindComponentByName(scripts, go, typeName);
}

void RemoveComponent(script::State& scripts, SceneObject& go, std::string_view typeName) {
    if (auto* component = FindComponent(scripts, go, typeName)) component->Destroy();
}

bool HasComponent(script::State& scripts, SceneObject& go, std::string_view typeName) {
    return FindComponent(scripts, go, typeName) != nullptr;
}

void SetComponentEnable(script::State& scripts, SceneObject& go, std::string_view typeName, bool enabled) {
    auto* component = FindComponent(scripts, go, typeName);
    // Components of the engine itself are left as they are, without a message; only other
    // components are switched.
    if (component && !engine::IsEngineComponent(*component)) component->SetEnabled(enabled);
}

// True for an object that is present and not being destroyed, false for null: callers must read
// true as usable.
bool IsGameObjectEmpty(SceneObject* go) { return go && !go->IsDestroying(); }

void DisableRigidBody(SceneObject& go) {
    if (auto* body = go.GetComponent<engine::Rigidbody>()) body->useGravity = false;
}

// Only gravity is switched. Constraints stay, so a body frozen by InitModelRigidbody remains
// frozen.
void EnableRigidBody(SceneObject& go) {
    if (auto* body = go.GetComponent<engine::Rigidbody>()) body->useGravity = true;
}

void InitModelRigidbody(SceneObject& go, bool isMainPlayer, float height) {
    auto* body = go.GetComponent<engine::Rigidbody>();
    // Only the main player has a body, frozen and without gravity; for anyone else an existing
    // body is removed.
    if (isMainPlayer) {
        if (!body) body = &go.AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->constraints = engine::kFreezeAll;
    } else if (body) {
        body->Destroy();
    }
    auto* capsule = go.GetComponent<engine::CapsuleCollider>();
    if (!capsule) {
        capsule = &go.AddComponent<engine::CapsuleCollider>();
        capsule->radius = 0.5f;
        // Half the height as centre puts the capsule's foot at the object's origin: height 2 gives
        // a centre at y = 1. A capsule already present keeps its size, whatever height is passed.
        capsule->center = {0, height * 0.5f, 0};
        capsule->height = height;
        capsule->direction = 1;
    }
    // Set for old and new capsules alike, so a former trigger becomes solid.
    capsule->isTrigger = false;
}

void SetGameObjectCollider(SceneObject& go, bool enabled) {
    // Affects the one collider that the lookup returns, not those of child objects.
    if (auto* collider = go.GetComponent<engine::Collider>()) collider->SetEnabled(enabled);
}

void SetRenderDisplay(SceneObject& go, bool enabled) {
    // Inactive descendants are not reached and keep their renderer state, which shows once they
    // are activated.
    for (auto* renderer : go.GetComponentsInChildren<engine::Renderer>()) renderer->SetEnabled(enabled);
}

void ChangeModelUIShader(SceneObject& go) {
    ForEachOwnMaterial(go, [](engine::Material& material) {
        // The order matters: ordinary shaders are replaced first, and only the remaining particle
        // shaders are tested for the mount effect. Other particle shaders stay.
        if (ShaderTool::IsNotParticleShader(*material.shader()))
            material.SetShader(ShaderTool::UIModelShader());
        else if (ShaderTool::IsMountEffectShader(*material.shader()))
            material.SetShader(ShaderTool::MainPlayerEffectMount());
    });
}

void ChangeShaderByKey(SceneObject& go, std::string_view key) {
    // Holds the getter and not a shader, so an unknown key returns before any shader is asked for.
    engine::ShaderPtr (*target)();
    if (key == "simple_rim")
        target = &ShaderTool::SimpleRimAlphaTest;
    else if (key == "main_player")
        target = &ShaderTool::MainPlayerShader;
    else
        return;
    ForEachOwnMaterial(go, [target](engine::Material& material) {
        // Particle shaders are left out, so effects attached to the model keep their look.
        if (ShaderTool::IsNotParticleShader(*material.shader())) material.SetShader(target());
    });
}

void ToggleFog(bool on) { engine::RenderSystem::Get().settings().fog = on; }

void SetFogValue(float start, float end) {
    // Sets distances in the shared render settings; whether fog is drawn at all is up to
    // ToggleFog.
    auto& settings = engine::RenderSystem::Get().settings();
    settings.fogStartDistance = start;
    settings.fogEndDistance = end;
}

// ---- effect components ----

void AddLookTarget(SceneObject& go, SceneObject* target) { GetOrAdd<ELooker>(go).SetTarget(target); }

void AddLineEffectControler(SceneObject& go, SceneObject* target, float height) {
    // A null target is passed on as an empty reference, so the component is still added and told
    // that it has none.
    GetOrAdd<LineEffectControler>(go).SetTarget(
        target ? engine::Ref<engine::Transform>(target->transform()) : engine::Ref<engine::Transform>(), height);
}

void AddLineEffectControlerByPos(SceneObject& go, const engine::Vector3& position) {
    // Works on the same component as AddLineEffectControler, giving it a fixed point instead of an
    // object to aim at.
    GetOrAdd<LineEffectControler>(go).SetTargetPos(position);
}

void InitCg(SceneObject& go, const script::LuaFunction& update) { CutSceneTools::InitCg(go, update); }

void AddChangeCameraView(SceneObject& go, SceneObject* camera, float factor) {
    CutSceneTools::AddChangeCameraView(go, camera, factor);
}

void PlayQueue(SceneObject& go, const std::string& names) { CutSceneTools::PlayQueue(go, names); }

// ---- clips ----

void PlayModelAction(SceneObject& go, const std::string& clipName) {
    auto* player = ClipPlayerOf(go);
    // An empty name leaves the current clip running.
    if (player && !clipName.empty()) player->Play(clipName);
}

void StopAnimation(SceneObject& go) {
    if (auto* player = ClipPlayerOf(go)) player->Stop();
}

// Loads a clip from a bundle and adds it to the object's player. The callback runs on each way
// out, also without a resource manager, bundle, clip or object, so it signals the end and not
// success.
void addAnimationClip(const std::string& abPath, const std::string& assetName, SceneObject& obj,
                      script::LuaFunction callback) {
    auto finish = [callback = std::move(callback)] {
        if (callback) callback();
    };
    auto* resources = AppFacade::Instance().GetManager<ResourceManager>(ResourceManager::kManagerName);
    if (!resources) return finish();
    // The object can be destroyed while the bundle loads; the reference is asked again on arrival,
    // where a plain pointer could dangle.
    engine::Ref<SceneObject> target(&obj);
    resources->AsyncLoadAssetBundle(abPath, [target, assetName, finish](engine::BundlePtr bundle, std::string_view) {
        auto clip = bundle ? bundle->LoadAsset<engine::AnimationClip>(assetName) : nullptr;
        if (SceneObject* object = target.get(); clip && object && !object->IsDestroying()) {
            // The player is looked up only now, since components may have changed during the load.
            auto* player = ClipPlayerOf(*object);
            if (!player) {
                player = &object->AddComponent<engine::ClipPlayer>();
                player->playAutomatically = false;
            }
            player->AddClip(clip);
        }
        // Comes after AddClip, so the callback can already play the new clip.
        finish();
    });
}

}  // namespace kv::Util
