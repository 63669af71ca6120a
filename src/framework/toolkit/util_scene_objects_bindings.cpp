#include "assets/asset_pool.h"
#include "base/error.h"
#include "framework/toolkit/toolkit_bindings.h"
#include "framework/toolkit/util_scene_objects.h"
#include "script/state.h"

namespace kv {
namespace {

using engine::SceneObject;
using script::Value;

/// A scene object given as itself or as one of its components (a transform); null for nil or a destroyed one.
SceneObject* ObjectOf(const Value& value) {
    if (value.IsNil()) return nullptr;
    if (auto* ref = value.Get<script::ObjectRef>()) {
        auto* object = ref->get();
        if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) return sceneObject;
        if (auto* component = dynamic_cast<engine::Component*>(object)) return &component->sceneObject();
        if (!object) return nullptr;
    }
    throw Error("a scene object or a component is needed, not {}", Value::KindName(value.kind()));
}

SceneObject& Need(const Value& value) {
    SceneObject* object = ObjectOf(value);
    if (!object) throw Error("the scene object is missing or destroyed");
    return *object;
}

void BindChildrenAndLayers(script::Module util) {
    util.Function("Child", [](Value go, std::string path) { return Util::Child(ObjectOf(go), path); })
        .Function("Peer", [](Value go, std::string path) { return Util::Peer(ObjectOf(go), path); })
        .Function("ClearChild", [](Value tr) { Util::ClearChild(ObjectOf(tr)); })
        .Function("GetChildCount", [](Value go) { return Util::GetChildCount(Need(go)); })
        .Function("SetChildVisiable", [](Value go, bool visible) { Util::SetChildVisiable(Need(go), visible); })
        .Function("GetGameObject",
                  [](Value parent, Value prefab, std::optional<std::string> startName) {
                      return &Util::GetGameObject(Need(parent), Need(prefab), startName.value_or(""));
                  })
        .Function("CleanChildObject",
                  [](Value parent, std::optional<std::string> startName) {
                      Util::CleanChildObject(Need(parent), startName.value_or(""));
                  })
        // The first index and the count come back as a list of two.
        .Function("CleanChildObjectForIndex",
                  [](Value parent, std::optional<std::string> startName) {
                      auto [first, count] = Util::CleanChildObjectForIndex(Need(parent), startName.value_or(""));
                      return script::ValueList{Value(double(first)), Value(double(count))};
                  })
        .Function("GetGameObjectFromPool", [](Value parent) { return Util::GetGameObjectFromPool(Need(parent)); })
        .Function("SetLayerRecursively", [](Value go, int layer) { Util::SetLayerRecursively(Need(go), layer); })
        .Function("SetLayerRecursivelyByName",
                  [](Value go, std::string name) { Util::SetLayerRecursivelyByName(Need(go), name); })
        .Function("SetGameObjectLayer", [](Value go, std::string name) { Util::SetGameObjectLayer(Need(go), name); })
        .Function("NameToLayer", [](std::string name) { return Util::NameToLayer(name); })
        .Function("SetActiveWithLayer", [](Value parent, Value go, bool state) {
            Util::SetActiveWithLayer(ObjectOf(parent), Need(go), state);
        });
}

void BindComponents(script::State& state, script::Module util) {
    util.Function("AddComponentByKey",
                  [](std::optional<std::string> key, Value go, std::optional<script::LuaFunction> callback) {
                      Util::AddComponentByKey(key.value_or(""), ObjectOf(go), callback.value_or(script::LuaFunction()));
                  })
        .Function("RemoveComponent",
                  [&state](Value go, std::string type) { Util::RemoveComponent(state, Need(go), type); })
        .Function("HasComponent",
                  [&state](Value go, std::string type) { return Util::HasComponent(state, Need(go), type); })
        .Function("SetComponentEnable",
                  [&state](Value go, std::string type, bool enabled) {
                      Util::SetComponentEnable(state, Need(go), type, enabled);
                  })
        .Function("IsGameObjectEmpty", [](Value go) { return Util::IsGameObjectEmpty(ObjectOf(go)); })
        .Function("DisableRigidBody", [](Value go) { Util::DisableRigidBody(Need(go)); })
        .Function("EnableRigidBody", [](Value go) { Util::EnableRigidBody(Need(go)); })
        .Function("InitModelRigidbody", [](Value go, bool isMainPlayer,
                                           float height) { Util::InitModelRigidbody(Need(go), isMainPlayer, height); })
        .Function("SetGameObjectCollider",
                  [](Value go, bool enabled) { Util::SetGameObjectCollider(Need(go), enabled); })
        .Function("SetRenderDisplay", [](Value go, bool enabled) { Util::SetRenderDisplay(Need(go), enabled); })
        .Function("ChangeModelUIShader", [](Value go) { Util::ChangeModelUIShader(Need(go)); })
        .Function("ChangeShaderByKey", [](Value go, std::string key) { Util::ChangeShaderByKey(Need(go), key); })
        .Function("ToggleFog", [](bool on) { Util::ToggleFog(on); })
        .Function("SetFogValue", [](float start, float end) { Util::SetFogValue(start, end); })
        .Function("PlayModelAction",
                  [](Value go, std::optional<std::string> clip) { Util::PlayModelAction(Need(go), clip.value_or("")); })
        .Function("StopAnimation", [](Value go) { Util::StopAnimation(Need(go)); })
        .Function("addAnimationClip",
                  [](std::string path, std::string clip, Value go, std::optional<script::LuaFunction> callback) {
                      Util::addAnimationClip(path, clip, Need(go), callback.value_or(script::LuaFunction()));
                  });
}

void BindEffectComponents(script::Module util) {
    util.Function("AddLookTarget", [](Value go, Value target) { Util::AddLookTarget(Need(go), ObjectOf(target)); })
        .Function("AddLineEffectControler",
                  [](Value go, Value target, float height) {
                      Util::AddLineEffectControler(Need(go), ObjectOf(target), height);
                  })
        .Function("AddLineEffectControlerByPos",
                  [](Value go, engine::Vector3 position) { Util::AddLineEffectControlerByPos(Need(go), position); })
        .Function("InitCg", [](Value go, script::LuaFunction update) { Util::InitCg(Need(go), update); })
        .Function(
            "AddChangeCameraView",
            [](Value go, Value camera, float factor) { Util::AddChangeCameraView(Need(go), ObjectOf(camera), factor); })
        .Function("PlayQueue", [](Value go, std::string names) { Util::PlayQueue(Need(go), names); });
}

void BindPools(script::Module util) {
    util.Function("AssetPoolHasPool", [](std::string name) { return AssetPool::Instance().HasPool(name); })
        .Function("AssetPoolInitPool",
                  [](Value prefab, int initial, int maximum, bool hide, bool removeWhenOverTime) {
                      AssetPool::Instance().InitPool(Need(prefab), initial, maximum, hide, removeWhenOverTime);
                  })
        .Function("AssetPoolSpawn", [](std::string name) { return AssetPool::Instance().Spawn(name); })
        .Function("AssetPoolDespawn", [](Value go) { AssetPool::Instance().Despawn(ObjectOf(go)); })
        .Function("CacheGameObject",
                  [](std::string path, std::string name) { AssetPool::Instance().CacheGameObjectFromAB(path, name); });
}

}  // namespace

void BindSceneObjectToolkit(script::State& state) {
    auto util = state.Global().Sub("Util");
    BindChildrenAndLayers(util);
    BindComponents(state, util);
    BindEffectComponents(util);
    BindPools(util);
}

}  // namespace kv
