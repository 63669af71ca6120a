/*
 * Registers the scene-object and asset-pool functions that scripts call as members of the global
 * "Util" module. BindSceneObjectToolkit fetches the module and hands it to four group binders,
 * which add a small lambda per function together with its help text. Most lambdas turn script
 * values into engine objects through ObjectOf or Need and forward to the matching function in
 * kv::Util; the pool group calls the AssetPool instance instead. The choice between the two
 * helpers decides whether a missing object raises an error or travels on as null. Nothing is
 * stored here, but three component functions keep a reference to the script state.
 */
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
    // Nil is an ordinary absent object here, not an error; callers that can't work without an
    // object go through Need.
    if (value.IsNil()) return nullptr;
    if (auto* ref = value.Get<script::ObjectRef>()) {
        auto* object = ref->get();
        // The object itself is tried first, then a component, which stands for the object that
        // owns it. A script may therefore pass a transform wherever an object is expected, and
        // both name the same target.
        if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) return sceneObject;
        if (auto* component = dynamic_cast<engine::Component*>(object)) return &component->sceneObject();
        // A reference whose object is gone holds null, and both casts above give null for it, so
        // this test tells it apart from a live object of some other type. The latter falls through
        // to the error below.
        if (!object) return nullptr;
    }
    // Reached by a value that is no object reference, such as a number or a string, and by a live
    // engine object that is neither a scene object nor a component. The message gives the value's
    // kind only.
    throw Error("a scene object or a component is needed, not {}", Value::KindName(value.kind()));
}

// For functions that take a reference and so can't be handed null. A value of the wrong kind has
// already raised its own error in ObjectOf; this one covers nil and destroyed objects. Use
// ObjectOf directly where the called function accepts a null pointer.
SceneObject& Need(const Value& value) {
    SceneObject* object = ObjectOf(value);
    if (!object) throw Error("the scene object is missing or destroyed");
    return *object;
}

// The object parameters are declared as plain Value so that the lambda, through ObjectOf or Need,
// decides what is accepted. Each Doc call belongs to the Function call just before it in the
// chain, so the two must be moved or inserted as a pair.
void BindChildrenAndLayers(script::Module util) {
    util.Function("Child", [](Value go, std::string path) { return Util::Child(ObjectOf(go), path); })
        .Doc("The descendant of an object (or of a component's object) at a slash-separated path, or nil.")
        .Function("Peer", [](Value go, std::string path) { return Util::Peer(ObjectOf(go), path); })
        .Doc("The object at a path under the object's parent, or nil.")
        .Function("ClearChild", [](Value tr) { Util::ClearChild(ObjectOf(tr)); })
        .Doc("Destroys every direct child.")
        .Function("GetChildCount", [](Value go) { return Util::GetChildCount(Need(go)); })
        .Doc(
            "The number of direct children; raises for a missing or destroyed object, as the other members taking an "
            "object do.")
        .Function("SetChildVisiable", [](Value go, bool visible) { Util::SetChildVisiable(Need(go), visible); })
        .Doc("Activates or deactivates every direct child.")
        .Function("GetGameObject",
                  [](Value parent, Value prefab, std::optional<std::string> startName) {
                      // The address is taken because a lambda with a deduced return type would
                      // otherwise try to return the scene object by value. An omitted name becomes
                      // empty text, which means that any inactive child will do and that the
                      // result is not renamed.
                      return &Util::GetGameObject(Need(parent), Need(prefab), startName.value_or(""));
                  })
        .Doc(
            "The first inactive direct child (whose name starts with the text, when given), activated, or else a new "
            "copy of the template under the parent.")
        .Function("CleanChildObject",
                  [](Value parent, std::optional<std::string> startName) {
                      // Without a name the prefix is empty and the filter is off, so every direct
                      // child is deactivated.
                      Util::CleanChildObject(Need(parent), startName.value_or(""));
                  })
        .Doc("Deactivates the direct children (those whose name starts with the text, when given).")
        // The first index and the count come back as a list of two.
        .Function("CleanChildObjectForIndex",
                  [](Value parent, std::optional<std::string> startName) {
                      // With active children a1, b, a2 and the prefix "a", the matches move behind
                      // b, giving the order b, a1, a2 and the result 1 and 2. When nothing
                      // matches, the first index is -1. The index counts from zero, as siblings
                      // do, whereas Lua lists usually count from one.
                      auto [first, count] = Util::CleanChildObjectForIndex(Need(parent), startName.value_or(""));
                      return script::ValueList{Value(double(first)), Value(double(count))};
                  })
        .Doc("CleanChildObject, giving the first index and the count as an array of two.")
        .Function("GetGameObjectFromPool", [](Value parent) { return Util::GetGameObjectFromPool(Need(parent)); })
        .Doc("The first inactive direct child, activated, or a new copy of the first child; nil without children.")
        .Function("SetLayerRecursively", [](Value go, int layer) { Util::SetLayerRecursively(Need(go), layer); })
        .Doc("Puts the object and everything below it on a layer.")
        .Function("SetLayerRecursivelyByName",
                  [](Value go, std::string name) { Util::SetLayerRecursivelyByName(Need(go), name); })
        .Doc("Puts the object and everything below it on a named layer; raises for an unknown name.")
        .Function("SetGameObjectLayer", [](Value go, std::string name) { Util::SetGameObjectLayer(Need(go), name); })
        .Doc("Puts the object alone on a named layer; raises for an unknown name.")
        .Function("NameToLayer", [](std::string name) { return Util::NameToLayer(name); })
        .Doc("The number of a named layer; raises for an unknown name.")
        .Function("SetActiveWithLayer", [](Value parent, Value go,
                                           bool state) { Util::SetActiveWithLayer(ObjectOf(parent), Need(go), state); })
        .Doc("Shows an object by giving it its parent's layer, or hides it on the layer \"Water\"; it stays active.");
}

// The state is captured by reference in the three functions that look a component up by its type
// name, because that lookup depends on the types the scripts know. It must therefore outlive the
// functions registered here. The other lambdas capture nothing.
void BindComponents(script::State& state, script::Module util) {
    util.Function("AddComponentByKey",
                  [](std::optional<std::string> key, Value go, std::optional<script::LuaFunction> callback) {
                      // ObjectOf rather than Need, because the called function warns about an
                      // absent object itself instead of raising. A value of the wrong kind, such
                      // as a number, still raises. A missing key arrives as empty text and a
                      // missing callback as a default-made function.
                      Util::AddComponentByKey(key.value_or(""), ObjectOf(go), callback.value_or(script::LuaFunction()));
                  })
        .Doc(
            "Adds or sets up a component by key: \"Camera\", \"BoxCollider\", \"Button\", \"Animation\", "
            "\"UICenterOnChild\", \"UIModelDrag\", \"UI_JoyStick\", \"UIPageEnterExitCallback\", "
            "\"DestroyParticleWhenOver\", \"DeactiveGoWhenParticleOver\", \"UIMessageAnimation\", "
            "\"UICanvasRendererCtrl\"; an unknown key is logged.")
        .Function("RemoveComponent",
                  [&state](Value go, std::string type) { Util::RemoveComponent(state, Need(go), type); })
        .Doc("Destroys the object's component of a type name, as GetComponent finds it; an unknown name does nothing.")
        .Function("HasComponent",
                  [&state](Value go, std::string type) { return Util::HasComponent(state, Need(go), type); })
        .Doc("Whether the object has a component of a type name, as GetComponent finds it.")
        .Function("SetComponentEnable",
                  [&state](Value go, std::string type, bool enabled) {
                      // A missing object raises in Need before the type name is looked up.
                      Util::SetComponentEnable(state, Need(go), type, enabled);
                  })
        .Doc("Enables or disables the object's component of a type name; the engine's own components are left alone.")
        .Function("IsGameObjectEmpty", [](Value go) { return Util::IsGameObjectEmpty(ObjectOf(go)); })
        .Doc("Whether the object exists and is not being destroyed.")
        .Function("DisableRigidBody", [](Value go) { Util::DisableRigidBody(Need(go)); })
        .Doc("Turns off gravity on the object's body.")
        .Function("EnableRigidBody", [](Value go) { Util::EnableRigidBody(Need(go)); })
        .Doc("Turns gravity on the object's body back on.")
        .Function("InitModelRigidbody", [](Value go, bool isMainPlayer,
                                           float height) { Util::InitModelRigidbody(Need(go), isMainPlayer, height); })
        .Doc(
            "The main player gets a frozen body without gravity, another model loses its own; both get a solid capsule "
            "of the height.")
        .Function("SetGameObjectCollider",
                  [](Value go, bool enabled) { Util::SetGameObjectCollider(Need(go), enabled); })
        .Doc("Enables or disables the object's collider.")
        .Function("SetRenderDisplay", [](Value go, bool enabled) { Util::SetRenderDisplay(Need(go), enabled); })
        .Doc("Enables or disables every renderer of the object and below it.")
        .Function("ChangeModelUIShader", [](Value go) { Util::ChangeModelUIShader(Need(go)); })
        .Doc("Draws a model's characters with the interface model shader.")
        .Function("ChangeShaderByKey", [](Value go, std::string key) { Util::ChangeShaderByKey(Need(go), key); })
        .Doc(
            "\"simple_rim\" or \"main_player\": draws the character shaders with that shader; other keys change "
            "nothing.")
        .Function("ToggleFog", [](bool on) { Util::ToggleFog(on); })
        .Doc("Switches the scene's fog on or off.")
        .Function("SetFogValue", [](float start, float end) { Util::SetFogValue(start, end); })
        .Doc("The linear fog's start and end distances.")
        .Function("PlayModelAction",
                  [](Value go, std::optional<std::string> clip) { Util::PlayModelAction(Need(go), clip.value_or("")); })
        .Doc("Plays a named clip on the object's clip player; nothing without a name.")
        .Function("StopAnimation", [](Value go) { Util::StopAnimation(Need(go)); })
        .Doc("Stops the object's clip player.")
        .Function("addAnimationClip",
                  [](std::string path, std::string clip, Value go, std::optional<script::LuaFunction> callback) {
                      // The callback may be left out, but path and clip name may not. Since it is
                      // also called when the bundle or the clip is missing, a script can't take
                      // the call as proof that the clip was added.
                      Util::addAnimationClip(path, clip, Need(go), callback.value_or(script::LuaFunction()));
                  })
        .Doc(
            "Loads a clip from a bundle onto the object's clip player (adding one), then calls the function, also when "
            "bundle or clip is missing.");
}

// The object that receives the component must exist, so it goes through Need. The target or camera
// goes through ObjectOf and may reach the component's setup as null.
void BindEffectComponents(script::Module util) {
    util.Function("AddLookTarget", [](Value go, Value target) { Util::AddLookTarget(Need(go), ObjectOf(target)); })
        .Doc("Turns the object to face a target every frame.")
        .Function("AddLineEffectControler",
                  [](Value go, Value target, float height) {
                      Util::AddLineEffectControler(Need(go), ObjectOf(target), height);
                  })
        .Doc("Keeps a line effect's far end at a target, raised by a height.")
        .Function("AddLineEffectControlerByPos",
                  [](Value go, engine::Vector3 position) { Util::AddLineEffectControlerByPos(Need(go), position); })
        .Doc("Keeps a line effect's far end at a position.")
        .Function("InitCg", [](Value go, script::LuaFunction update) { Util::InitCg(Need(go), update); })
        .Doc("Calls the function every frame for a cut scene.")
        .Function(
            "AddChangeCameraView",
            [](Value go, Value camera, float factor) { Util::AddChangeCameraView(Need(go), ObjectOf(camera), factor); })
        .Doc("Has a camera's view angle follow the object's scale, by a factor.")
        .Function("PlayQueue", [](Value go, std::string names) { Util::PlayQueue(Need(go), names); })
        .Doc("Plays the clips named, separated by '|', one after another.");
}

// The pool instance is fetched anew inside each call, so the registered functions hold no
// reference to it.
void BindPools(script::Module util) {
    // Pools are addressed by name when asked for or spawned from, while giving a copy back takes
    // just the object. That object goes through ObjectOf, so a nil or already destroyed copy
    // reaches the pool as null without an error being raised here.
    util.Function("AssetPoolHasPool", [](std::string name) { return AssetPool::Instance().HasPool(name); })
        .Doc("Whether the asset pool has a pool of that name.")
        .Function("AssetPoolInitPool",
                  [](Value prefab, int initial, int maximum, bool hide, bool removeWhenOverTime) {
                      // The template has to be alive when the pool is made; Need raises before the
                      // pool sees a missing one.
                      AssetPool::Instance().InitPool(Need(prefab), initial, maximum, hide, removeWhenOverTime);
                  })
        .Doc(
            "Makes a pool of copies of a template: the initial and largest counts, whether idle copies hide, whether "
            "extra ones go after a while.")
        .Function("AssetPoolSpawn", [](std::string name) { return AssetPool::Instance().Spawn(name); })
        .Doc("A copy from the pool of that name, or nil.")
        .Function("AssetPoolDespawn", [](Value go) { AssetPool::Instance().Despawn(ObjectOf(go)); })
        .Doc("Gives a copy back to its pool.")
        .Function("CacheGameObject",
                  [](std::string path, std::string name) { AssetPool::Instance().CacheGameObjectFromAB(path, name); })
        .Doc("Makes a pool from the template of that name in a bundle.");
}

}  // namespace

// The four groups only register functions and none reads what another added, so their order is
// free. The state passed in must stay alive for as long as scripts can call these functions.
void BindSceneObjectToolkit(script::State& state) {
    auto util = state.Global().Sub("Util");
    BindChildrenAndLayers(util);
    BindComponents(state, util);
    BindEffectComponents(util);
    BindPools(util);
}

}  // namespace kv
