/*
 * Builds the `Engine` table that scripts use: value types, scene objects, components, transforms,
 * clocks and the application, then calls the binders for animation, physics, sound, rendering,
 * interface and events. Each section describes a C++ class to the runtime through a builder,
 * mostly passing member functions straight through and using lambdas for defaults, index checks
 * and overloads. Finding a component by type name is shared between script calls, which raise for
 * an unknown name, and C++ callers, which get null. The sections run in a fixed order, because
 * later classes name earlier ones as their base.
 */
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
    // The raw Lua calls keep the stack level: the module table is pushed once, lua_setfield pops
    // each value that lua_rawgeti pushed, and the final pop removes the table.
    lua_State* L = state.lua();
    detail::PushModuleTable(L, "Engine");
    // Names and references are matched by position only: valueTypeRefs[0] is published as Vector2
    // and valueTypeRefs[4] as Quaternion. Reordering one list without the other would put the
    // wrong metatable under a name. A new type needs an entry in both and a higher loop bound.
    const char* names[] = {"Vector2", "Vector3", "Vector4", "Color", "Quaternion"};
    for (int i = 0; i < 5; ++i) {
        // This pushes the very table the runtime stored in the registry, not a copy. A method that
        // a script adds to Engine.Vector3 therefore lands in the metatable of the Vector3 values
        // themselves.
        lua_rawgeti(L, LUA_REGISTRYINDEX, state.core().valueTypeRefs[i]);
        // The metatable is on top of the stack at -1, which leaves the module table at -2.
        lua_setfield(L, -2, names[i]);
    }
    // Engine.Quaternion already holds the metatable when the path is opened next. With the steps
    // swapped, lua_setfield would replace whatever the native functions had been added to. In
    // AngleAxis, glm expects radians and an axis of length 1, hence the conversion and the
    // normalising: 90 degrees about (0, 2, 0) is computed as about 1.571 radians about (0, 1, 0).
    lua_pop(L, 1);
    // Euler angles follow the engine's convention exactly, so they are native.
    state.ModuleAt("Engine.Quaternion")
        .Doc("Rotations from and to Euler angles in degrees, in the engine's order: z, then x, then y.")
        .Function("Euler", [](float x, float y, float z) { return engine::EulerToQuaternion(Vector3(x, y, z)); })
        .Doc("The rotation of Euler angles in degrees.")
        .Function("Euler", [](Vector3 degrees) { return engine::EulerToQuaternion(degrees); })
        .Function("ToEulerAngles", [](Quaternion rotation) { return engine::QuaternionToEuler(rotation); })
        .Doc("A rotation's Euler angles in degrees.")
        .Function("AngleAxis", [](float degrees,
                                  Vector3 axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); })
        .Doc("The rotation of so many degrees about an axis.");
}

/// A component of the object by the name of its type: a registered component type or a class the scripts know.
/// An unknown name is an error, unless `unknownIsNone`.
Component* FindComponent(StateCore& core, const SceneObject& object, std::string_view typeName,
                         bool unknownIsNone = false) {
    // A name is looked up in two places, the engine's table of component types and the classes
    // bound for scripts. Either one is enough, and both may match.
    const engine::ComponentType* type = Engine::Current().Service<engine::ComponentTypes>().Find(typeName);
    const ClassInfo* cls = nullptr;
    // The loop does not stop at the first match, so when several classes share the name the last
    // one in the list is used. Classes without the `engineObject` mark are passed over whatever
    // their name.
    for (auto& candidate : core.classes)
        if (candidate->engineObject && candidate->name == typeName) cls = candidate.get();
    // The error depends on the name alone, not on the object: a known type that the object lacks
    // gives null below, while a misspelt name raises here. The object's components have not been
    // looked at yet.
    if (!type && !cls) {
        if (unknownIsNone) return nullptr;
        throw Error("no component type named '{}' is registered", typeName);
    }
    for (auto& component : object.components()) {
        // A component marked for destruction is still in the list until it is removed, so it is
        // skipped; a script that destroys a component and asks again in the same frame gets the
        // next match or nil.
        if (component->IsDestroying()) continue;
        // A registered type must be the component's exact dynamic type, so a derived component
        // does not match by this test.
        if (type && typeid(*component) == *type->type) return component.get();
        // The class test also accepts subclasses. Both tests are made on one component before
        // moving to the next, so the order of the object's list decides the result: an early
        // component that passes only this test wins over a later exact match.
        if (cls && cls->isInstance(component.get())) return component.get();
    }
    return nullptr;
}

// Binds scene objects. `active` and `activeSelf` read the same flag, but only `active` can be
// assigned, and it uses the same setter as the SetActive method. AddComponent returns a reference,
// so it yields a component or raises, while GetComponent returns a pointer that may be null and
// reaches scripts as nil.
void BindSceneObject(State& state) {
    // GetComponent below captures this by reference, so the core must live as long as scripts can
    // call the bound function.
    StateCore& core = state.core();
    state.ModuleAt("Engine")
        .Class<SceneObject>("SceneObject")
        .ToString(&SceneObject::ToString)
        .Doc("An object of the scene: a name, a layer, a transform and the components added to it.")
        .StaticMethod("New",
                      [](std::optional<std::string> name) -> SceneObject& {
                          // The default stands in only for a missing argument; a name that is
                          // given is used unchanged.
                          return SceneObject::Create(name.value_or("New Game Object"));
                      })
        .Doc("Makes an empty object at the scene's root, named \"New Game Object\" when no name is given.")
        .StaticMethod("Find", [](std::string_view nameOrPath) { return SceneObject::Find(nameOrPath); })
        .Doc("The first active object of that name, or of that path from a root (\"UI/Bag\"); nil when none.")
        .Property(
            "name", [](const SceneObject& o) { return o.name(); }, [](SceneObject& o, std::string n) { o.SetName(n); })
        .Doc("Its name.")
        .Property(
            "tag", [](const SceneObject& o) { return o.tag(); }, [](SceneObject& o, std::string t) { o.SetTag(t); })
        .Doc("Its tag (\"Untagged\" unless set).")
        .Property("active", &SceneObject::activeSelf, &SceneObject::SetActive)
        .Doc("Whether it is active itself; setting it is SetActive.")
        .Property("activeSelf", &SceneObject::activeSelf)
        .Doc("Whether it is active itself, whatever its parents.")
        .Property("activeInHierarchy", &SceneObject::activeInHierarchy)
        .Doc("Whether it and every parent are active, so that its components run.")
        .Method("SetActive", &SceneObject::SetActive)
        .Doc("Activates or deactivates it; its components are enabled or disabled with it.")
        .Property("layer", &SceneObject::layer, &SceneObject::SetLayer)
        .Doc("Its render layer, 0 to 31, which cameras' culling masks select.")
        .Property("transform", [](const SceneObject& o) -> Transform& { return o.transform(); })
        .Doc("Its transform (a rect transform for an interface element).")
        .Method("AddComponent",
                [](SceneObject& o, std::string_view typeName) -> Component& { return o.AddComponent(typeName); })
        .Doc(
            "Adds a component of a registered type name (docs/components.md) and returns it; raises for an unknown "
            "type.")
        .Method("GetComponent",
                [&core](SceneObject& o, std::string_view typeName) { return FindComponent(core, o, typeName); })
        .Doc(
            "Its first component of a registered type or script class name (\"Camera\", \"Text\"); nil when it has "
            "none; raises for a name that is neither.")
        .Method("DontDestroyOnLoad", &SceneObject::DontDestroyOnLoad)
        .Doc("Keeps it, and its children, across scene loads.")
        .Method("Destroy", &SceneObject::Destroy)
        .Doc("Destroys it with its children and components at the end of the frame.");
}

// Binds the common base of the component classes. It has to run before the binders that derive
// from Component: BindTransform names it outright, and the others look it up and register without
// a base when it is missing, which would leave their classes without `sceneObject`, `Destroy` and
// the rest.
void BindComponent(State& state) {
    StateCore& core = state.core();
    state.ModuleAt("Engine")
        .Class<Component>("Component")
        .Doc("What every component is: a part of a scene object.")
        .Property("sceneObject", [](const Component& c) -> SceneObject& { return c.sceneObject(); })
        .Doc("The object it belongs to.")
        .Property("transform", [](const Component& c) -> Transform& { return c.transform(); })
        .Doc("The transform of its object.")
        .Property("name", [](const Component& c) { return c.name(); })
        .Doc("The name of its object.")
        .Property("enabled", &Component::enabled, &Component::SetEnabled)
        .Doc("Whether it is enabled; a disabled component gets no frame calls.")
        .Property("isActiveAndEnabled", &Component::IsActiveAndEnabled)
        .Doc("Whether it is enabled and its object is active in the hierarchy.")
        .Method("GetComponent",
                [&core](const Component& c, std::string_view typeName) {
                    // The search covers the whole owning object from its first component, so a
                    // component that asks for its own type may get itself or an earlier sibling.
                    return FindComponent(core, c.sceneObject(), typeName);
                })
        .Doc("The first component of a type or class name on the same object, or nil; raises for an unknown name.")
        .Method("Destroy", &Component::Destroy)
        .Doc("Removes it from its object at the end of the frame.");
}

// Binds transforms. Several methods guard their numbers before the cast to size_t, where a
// negative int would turn into a huge index: GetChild returns null for -1 without asking the
// transform, and SetSiblingIndex raises -3 to 0, which means first place. Setting `parent` and
// calling SetParent with one argument both keep the world position; only the form with the extra
// bool lets the script choose. LookAt takes a position, another transform, whose position is used,
// or a position with an up direction.
void BindTransform(State& state) {
    // Component is the base here without a lookup, so BindComponent must have run. The lambdas for
    // `localPosition`, `localRotation` and `localScale` return by value, so a script holds a copy:
    // changing its x moves nothing until the whole vector is assigned back. `forward`, `right`,
    // `up`, `lossyScale` and `childCount` have no setter. An overload registered again under the
    // same name carries no text of its own, as the first one describes them all.
    state.ModuleAt("Engine")
        .Class<Transform, Component>("Transform")
        .Doc("Where an object stands: position, rotation and scale, relative to its parent; left-handed, y up.")
        .Property("position", &Transform::position, &Transform::SetPosition)
        .Doc("The position in the world.")
        .Property(
            "localPosition", [](const Transform& t) { return t.localPosition(); }, &Transform::SetLocalPosition)
        .Doc("The position relative to the parent.")
        .Property("rotation", &Transform::rotation, &Transform::SetRotation)
        .Doc("The rotation in the world.")
        .Property(
            "localRotation", [](const Transform& t) { return t.localRotation(); }, &Transform::SetLocalRotation)
        .Doc("The rotation relative to the parent.")
        .Property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles)
        .Doc("The rotation in the world as degrees about x, y and z (applied z, then x, then y).")
        .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles)
        .Doc("The rotation relative to the parent, in degrees.")
        .Property(
            "localScale", [](const Transform& t) { return t.localScale(); }, &Transform::SetLocalScale)
        .Doc("The scale relative to the parent.")
        .Property("lossyScale", &Transform::lossyScale)
        .Doc("The scale in the world, as near as a vector can tell it.")
        .Property("forward", &Transform::forward)
        .Doc("Its +z axis in the world.")
        .Property("right", &Transform::right)
        .Doc("Its +x axis in the world.")
        .Property("up", &Transform::up)
        .Doc("Its +y axis in the world.")
        .Property(
            "parent", [](const Transform& t) { return t.parent(); },
            [](Transform& t, Transform* parent) { t.SetParent(parent, true); })
        .Doc("The parent's transform, nil at the root; setting it keeps the world position.")
        .Method("SetParent", [](Transform& t, Transform* parent) { t.SetParent(parent, true); })
        .Doc("Moves it below another transform (nil: the root), keeping its world place unless told otherwise.")
        .Method("SetParent", [](Transform& t, Transform* parent, bool stays) { t.SetParent(parent, stays); })
        .Property("childCount", &Transform::childCount)
        .Doc("The number of its children.")
        .Method("GetChild",
                [](const Transform& t, int index) { return index < 0 ? nullptr : t.GetChild(size_t(index)); })
        .Doc("The child at a 0-based index, or nil.")
        .Method("Find", [](const Transform& t, std::string_view path) { return t.Find(path); })
        .Doc("The descendant at a path of names (\"Panel/Button\"), or nil.")
        .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
        .Doc("Its 0-based place among its parent's children.")
        .Method("SetSiblingIndex", [](Transform& t, int index) { t.SetSiblingIndex(size_t(std::max(index, 0))); })
        .Doc("Moves it to a place among its parent's children (drawing order for the interface).")
        .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
        .Doc("Moves it first among its siblings.")
        .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
        .Doc("Moves it last among its siblings (drawn on top in the interface).")
        .Method("IsChildOf", &Transform::IsChildOf)
        .Doc("Whether it is that transform or lies below it.")
        .Method("LookAt", [](Transform& t, Vector3 target) { t.LookAt(target); })
        .Doc("Turns it so that +z points at a position or transform, with an up direction (world y by default).")
        .Method("LookAt", [](Transform& t, const Transform& target) { t.LookAt(target.position()); })
        .Method("LookAt", [](Transform& t, Vector3 target, Vector3 up) { t.LookAt(target, up); })
        .Method("Translate", &Transform::Translate)
        .Doc("Moves it by an offset.")
        .Method("Rotate", &Transform::Rotate)
        .Doc("Turns it by Euler angles in degrees.")
        .Method("TransformPoint", &Transform::TransformPoint)
        .Doc("A point of its local space in the world.")
        .Method("InverseTransformPoint", &Transform::InverseTransformPoint)
        .Doc("A point of the world in its local space.")
        .Method("TransformDirection", &Transform::TransformDirection)
        .Doc("A direction of its local space in the world, unscaled.")
        .Method("InverseTransformDirection", &Transform::InverseTransformDirection)
        .Doc("A direction of the world in its local space, unscaled.");
}

// Binds the clocks, the application and IsNull. IsNull answers true in two cases: for nil, and for
// an object reference whose object is gone. A live object gives false, and so does a number or a
// string. The type test has to stand before Get, because the value may hold something that is not
// a reference at all.
void BindTimeAndApplication(State& state) {
    // The clock is fetched from the running engine on each read instead of being stored while
    // binding, so the functions can be registered without touching the engine and follow whichever
    // one is current. Each accessor captures its own copy of this lambda, which outlives the
    // function.
    auto time = []() -> engine::Time& { return Engine::Current().time(); };
    // Every member is static, so scripts write Engine.Time.deltaTime and need no instance.
    // `timeScale` is the only one that can be assigned. `frameCount` is turned into a double,
    // which holds whole numbers exactly up to 2^53.
    state.ModuleAt("Engine")
        .Class<engine::Time>("Time")
        .Doc("The engine's clocks; with the fixed step each frame advances 1/30 s.")
        .StaticProperty("deltaTime", [time] { return time().deltaTime(); })
        .Doc("The game time of the last frame, in seconds, scaled by timeScale.")
        .StaticProperty("unscaledDeltaTime", [time] { return time().unscaledDeltaTime(); })
        .Doc("The real time of the last frame, in seconds.")
        .StaticProperty("fixedDeltaTime", [time] { return time().fixedDeltaTime(); })
        .Doc("The step of the physics, in seconds.")
        .StaticProperty("time", [time] { return time().time(); })
        .Doc("The game time since the start, in seconds.")
        .StaticProperty("unscaledTime", [time] { return time().unscaledTime(); })
        .Doc("The time since the start, in seconds, whatever timeScale.")
        .StaticProperty("realtimeSinceStartup", [time] { return time().realtimeSinceStartup(); })
        .Doc("The real time since the start, in seconds.")
        .StaticProperty("frameCount", [time] { return static_cast<double>(time().frameCount()); })
        .Doc("The number of frames begun.")
        .StaticProperty(
            "timeScale", [time] { return time().timeScale(); }, [time](float scale) { time().SetTimeScale(scale); })
        .Doc("How fast game time runs: 1 normal, 0 paused.");
    // Application is a plain module with a function, not a class. Quit only passes the request to
    // the engine, so the script that calls it carries on with its next line.
    state.ModuleAt("Engine.Application")
        .Doc("The running client.")
        .Function("Quit", [] { Engine::Current().Quit(); })
        .Doc("Ends the run after this frame.");
    // Destroyed engine objects stay userdata, so `obj == nil` cannot see them; this can.
    state.ModuleAt("Engine")
        .Doc("The engine's classes; its interface toolkit is Engine.UI.")
        .Function("IsNull",
                  [](Value value) { return value.IsNil() || (value.Is<ObjectRef>() && !*value.Get<ObjectRef>()); })
        .Doc("Whether a value is nil or an engine object that is destroyed.");
}

}  // namespace

// Runs the same search as the scripts' GetComponent, but with `unknownIsNone` set, so a C++ caller
// tests one null for both an unknown name and a missing component and needs no exception handling
// for either.
Component* FindComponentByName(State& state, const SceneObject& object, std::string_view typeName) {
    return FindComponent(state.core(), object, typeName, true);
}

// The order of these calls matters: a class can derive only from one that is already registered,
// and nothing here returns later to add a base.
void OpenEngine(State& state) {
    BindValueTypes(state);
    BindSceneObject(state);
    // This stands before every binder that looks Component up, among them those for animation,
    // sound and interface.
    BindComponent(state);
    // This needs Component from the line above and must itself come before BindGui, whose
    // RectTransform looks Transform up as its base.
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
