#include "script/engine/engine_bindings.h"

#include "engine/core/component_type.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "script/engine/audio_bindings.h"
#include "script/engine/clip_player_bindings.h"
#include "script/engine/gui_bindings.h"
#include "script/engine/physics_bindings.h"
#include "script/engine/render_bindings.h"
#include "script/engine/script_routine.h"
#include "script/engine/value_event_bindings.h"
#include "script/state_core.h"

#include <glm/gtc/quaternion.hpp>

namespace kv::script {

namespace {

using engine::Component;
using engine::Engine;
using engine::SceneObject;
using engine::Transform;

/// The value types are the metatables the runtime gives their values; the start script adds their methods.
void BindValueTypes(State& state) {
    lua_State* L = state.lua();
    detail::PushModuleTable(L, "Engine");
    const char* names[] = {"Vector2", "Vector3", "Vector4", "Color", "Quaternion"};
    for (int i = 0; i < 5; ++i) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, state.core().valueTypeRefs[i]);
        lua_setfield(L, -2, names[i]);
    }
    lua_pop(L, 1);
    // Euler angles follow the engine's convention exactly, so they are native.
    state.ModuleAt("Engine.Quaternion")
        .Function("Euler", [](float x, float y, float z) { return engine::EulerToQuaternion(Vector3(x, y, z)); })
        .Function("Euler", [](Vector3 degrees) { return engine::EulerToQuaternion(degrees); })
        .Function("ToEulerAngles", [](Quaternion rotation) { return engine::QuaternionToEuler(rotation); })
        .Function("AngleAxis", [](float degrees, Vector3 axis) {
            return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
        });
}

/// A component of the object by the name of its type: a registered component type or a class the scripts know.
/// An unknown name is an error, unless `unknownIsNone`.
Component* FindComponent(StateCore& core, const SceneObject& object, std::string_view typeName,
                         bool unknownIsNone = false) {
    const engine::ComponentType* type = Engine::Current().Service<engine::ComponentTypes>().Find(typeName);
    const ClassInfo* cls = nullptr;
    for (auto& candidate : core.classes)
        if (candidate->engineObject && candidate->name == typeName) cls = candidate.get();
    if (!type && !cls) {
        if (unknownIsNone) return nullptr;
        throw Error("no component type named '{}' is registered", typeName);
    }
    for (auto& component : object.components()) {
        if (component->IsDestroying()) continue;
        if (type && typeid(*component) == *type->type) return component.get();
        if (cls && cls->isInstance(component.get())) return component.get();
    }
    return nullptr;
}

void BindSceneObject(State& state) {
    StateCore& core = state.core();
    state.ModuleAt("Engine")
        .Class<SceneObject>("SceneObject")
        .ToString(&SceneObject::ToString)
        .StaticMethod("New",
                      [](std::optional<std::string> name) -> SceneObject& {
                          return SceneObject::Create(name.value_or("New Game Object"));
                      })
        .StaticMethod("Find", [](std::string_view nameOrPath) { return SceneObject::Find(nameOrPath); })
        .Property(
            "name", [](const SceneObject& o) { return o.name(); }, [](SceneObject& o, std::string n) { o.SetName(n); })
        .Property(
            "tag", [](const SceneObject& o) { return o.tag(); }, [](SceneObject& o, std::string t) { o.SetTag(t); })
        .Property("active", &SceneObject::activeSelf, &SceneObject::SetActive)
        .Property("activeSelf", &SceneObject::activeSelf)
        .Property("activeInHierarchy", &SceneObject::activeInHierarchy)
        .Method("SetActive", &SceneObject::SetActive)
        .Property("layer", &SceneObject::layer, &SceneObject::SetLayer)
        .Property("transform", [](const SceneObject& o) -> Transform& { return o.transform(); })
        .Method("AddComponent",
                [](SceneObject& o, std::string_view typeName) -> Component& { return o.AddComponent(typeName); })
        .Method("GetComponent",
                [&core](SceneObject& o, std::string_view typeName) { return FindComponent(core, o, typeName); })
        .Method("DontDestroyOnLoad", &SceneObject::DontDestroyOnLoad)
        .Method("Destroy", &SceneObject::Destroy);
}

void BindComponent(State& state) {
    StateCore& core = state.core();
    state.ModuleAt("Engine")
        .Class<Component>("Component")
        .Property("sceneObject", [](const Component& c) -> SceneObject& { return c.sceneObject(); })
        .Property("transform", [](const Component& c) -> Transform& { return c.transform(); })
        .Property("name", [](const Component& c) { return c.name(); })
        .Property("enabled", &Component::enabled, &Component::SetEnabled)
        .Property("isActiveAndEnabled", &Component::IsActiveAndEnabled)
        .Method("GetComponent",
                [&core](const Component& c, std::string_view typeName) {
                    return FindComponent(core, c.sceneObject(), typeName);
                })
        .Method("Destroy", &Component::Destroy);
}

void BindTransform(State& state) {
    state.ModuleAt("Engine")
        .Class<Transform, Component>("Transform")
        .Property("position", &Transform::position, &Transform::SetPosition)
        .Property(
            "localPosition", [](const Transform& t) { return t.localPosition(); }, &Transform::SetLocalPosition)
        .Property("rotation", &Transform::rotation, &Transform::SetRotation)
        .Property(
            "localRotation", [](const Transform& t) { return t.localRotation(); }, &Transform::SetLocalRotation)
        .Property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles)
        .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles)
        .Property(
            "localScale", [](const Transform& t) { return t.localScale(); }, &Transform::SetLocalScale)
        .Property("lossyScale", &Transform::lossyScale)
        .Property("forward", &Transform::forward)
        .Property("right", &Transform::right)
        .Property("up", &Transform::up)
        .Property(
            "parent", [](const Transform& t) { return t.parent(); },
            [](Transform& t, Transform* parent) { t.SetParent(parent, true); })
        .Method("SetParent", [](Transform& t, Transform* parent) { t.SetParent(parent, true); })
        .Method("SetParent", [](Transform& t, Transform* parent, bool stays) { t.SetParent(parent, stays); })
        .Property("childCount", &Transform::childCount)
        .Method("GetChild",
                [](const Transform& t, int index) { return index < 0 ? nullptr : t.GetChild(size_t(index)); })
        .Method("Find", [](const Transform& t, std::string_view path) { return t.Find(path); })
        .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
        .Method("SetSiblingIndex", [](Transform& t, int index) { t.SetSiblingIndex(size_t(std::max(index, 0))); })
        .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
        .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
        .Method("IsChildOf", &Transform::IsChildOf)
        .Method("LookAt", [](Transform& t, Vector3 target) { t.LookAt(target); })
        .Method("LookAt", [](Transform& t, const Transform& target) { t.LookAt(target.position()); })
        .Method("LookAt", [](Transform& t, Vector3 target, Vector3 up) { t.LookAt(target, up); })
        .Method("Translate", &Transform::Translate)
        .Method("Rotate", &Transform::Rotate)
        .Method("TransformPoint", &Transform::TransformPoint)
        .Method("InverseTransformPoint", &Transform::InverseTransformPoint)
        .Method("TransformDirection", &Transform::TransformDirection)
        .Method("InverseTransformDirection", &Transform::InverseTransformDirection);
}

void BindTimeAndApplication(State& state) {
    auto time = []() -> engine::Time& { return Engine::Current().time(); };
    state.ModuleAt("Engine")
        .Class<engine::Time>("Time")
        .StaticProperty("deltaTime", [time] { return time().deltaTime(); })
        .StaticProperty("unscaledDeltaTime", [time] { return time().unscaledDeltaTime(); })
        .StaticProperty("fixedDeltaTime", [time] { return time().fixedDeltaTime(); })
        .StaticProperty("time", [time] { return time().time(); })
        .StaticProperty("unscaledTime", [time] { return time().unscaledTime(); })
        .StaticProperty("realtimeSinceStartup", [time] { return time().realtimeSinceStartup(); })
        .StaticProperty("frameCount", [time] { return static_cast<double>(time().frameCount()); })
        .StaticProperty(
            "timeScale", [time] { return time().timeScale(); }, [time](float scale) { time().SetTimeScale(scale); });
    state.ModuleAt("Engine.Application").Function("Quit", [] { Engine::Current().Quit(); });
    // Destroyed engine objects stay userdata, so `obj == nil` cannot see them; this can.
    state.ModuleAt("Engine").Function(
        "IsNull", [](Value value) { return value.IsNil() || (value.Is<ObjectRef>() && !*value.Get<ObjectRef>()); });
}

}  // namespace

Component* FindComponentByName(State& state, const SceneObject& object, std::string_view typeName) {
    return FindComponent(state.core(), object, typeName, true);
}

void OpenEngine(State& state) {
    BindValueTypes(state);
    BindSceneObject(state);
    BindComponent(state);
    BindTransform(state);
    BindTimeAndApplication(state);
    BindRoutines(state);
    engine::BindAnimation(state);
    engine::BindPhysics(state);
    engine::BindAudio(state);
    engine::BindRender(state);
    engine::BindGui(state);
    engine::BindValueEvents(state);
}

}  // namespace kv::script
