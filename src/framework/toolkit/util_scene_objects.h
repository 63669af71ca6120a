#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "script/lua_handles.h"
#include "script/value.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace kv::script {
class State;
}  // namespace kv::script

/// The toolkit's members for scene objects, which scripts cannot reach component by component: find and recycle
/// children, set layers, switch physics, renderers, shaders and clips, add the program's own components by a key
/// and use the object pools.
namespace kv::Util {

// Children and recycling.

/// The descendant at the slash-separated path, or null.
engine::SceneObject* Child(engine::SceneObject* go, std::string_view path);
/// The object at the path under go's parent, or null.
engine::SceneObject* Peer(engine::SceneObject* go, std::string_view path);
/// Destroys every direct child, last to first.
void ClearChild(engine::SceneObject* go);
int32_t GetChildCount(engine::SceneObject& go);
void SetChildVisiable(engine::SceneObject& go, bool visible);
/// The first inactive direct child (whose name starts with startName, when that is not empty), activated, or else
/// a new copy of the template under parent at the local origin; named startName when that is not empty.
engine::SceneObject& GetGameObject(engine::SceneObject& parent, const engine::SceneObject& prefab,
                                   const std::string& startName);
/// Deactivates the direct children (those whose name starts with startName, when that is not empty).
void CleanChildObject(engine::SceneObject& parent, std::string_view startName);
/// Deactivates the active children whose name starts with startName and moves them to the end, in order; gives the
/// sibling index of the first one (-1 for none) and their number.
std::pair<int32_t, int32_t> CleanChildObjectForIndex(engine::SceneObject& parent, std::string_view startName);
/// The first inactive direct child, activated, or a new copy of the first child; null without children.
engine::SceneObject* GetGameObjectFromPool(engine::SceneObject& parent);

// Layers.

void SetLayerRecursively(engine::SceneObject& go, int layer);
/// An unknown name raises kv::Error.
void SetLayerRecursivelyByName(engine::SceneObject& go, std::string_view layerName);
void SetGameObjectLayer(engine::SceneObject& go, std::string_view layerName);
/// The layer's number, or -1 for a name the game does not have.
int32_t NameToLayer(std::string_view layerName);
/// Shows go by giving it the layer of parent's object, hides it on the layer "Water"; go stays active.
void SetActiveWithLayer(engine::SceneObject* parent, engine::SceneObject& go, bool state);

// Components, physics and rendering.

/// Adds or sets up one of the components named by key; an absent object is warned about, an unknown key logged.
void AddComponentByKey(std::string_view key, engine::SceneObject* go, const script::LuaFunction& callback);
/// The component of go whose type the scripts name so, as their GetComponent finds it (a registered component
/// type, or a class they know with its subclasses), or null.
engine::Component* FindComponent(script::State& scripts, engine::SceneObject& go, std::string_view typeName);
void RemoveComponent(script::State& scripts, engine::SceneObject& go, std::string_view typeName);
bool HasComponent(script::State& scripts, engine::SceneObject& go, std::string_view typeName);
/// Switches one of the game's own components; the engine's components (cameras, colliders, widgets) are left alone.
void SetComponentEnable(script::State& scripts, engine::SceneObject& go, std::string_view typeName, bool enabled);
/// True when the object exists, neither absent nor destroyed.
bool IsGameObjectEmpty(engine::SceneObject* go);
void DisableRigidBody(engine::SceneObject& go);
void EnableRigidBody(engine::SceneObject& go);
/// The main player gets a frozen body without gravity, other models lose theirs; both get a solid capsule of the
/// height (an existing capsule keeps its shape).
void InitModelRigidbody(engine::SceneObject& go, bool isMainPlayer, float height);
void SetGameObjectCollider(engine::SceneObject& go, bool enabled);
void SetRenderDisplay(engine::SceneObject& go, bool enabled);
/// Character shaders become the interface model shader, mount effect shaders the interface mount shader.
void ChangeModelUIShader(engine::SceneObject& go);
/// "simple_rim" or "main_player": character shaders become that shader; other keys change nothing.
void ChangeShaderByKey(engine::SceneObject& go, std::string_view key);
void ToggleFog(bool on);
void SetFogValue(float start, float end);

// Effect and cut-scene components: each gets or adds its component on go and hands it the arguments.

/// "ELooker": turns go to face target.
void AddLookTarget(engine::SceneObject& go, engine::SceneObject* target);
/// "LineEffectControler": the line's far end at target (raised by height), or at a position.
void AddLineEffectControler(engine::SceneObject& go, engine::SceneObject* target, float height);
void AddLineEffectControlerByPos(engine::SceneObject& go, const engine::Vector3& position);
/// "CgCtrollerMgr": calls update every frame.
void InitCg(engine::SceneObject& go, const script::LuaFunction& update);
/// "CGChangeView": the camera's view angle follows go's scale.
void AddChangeCameraView(engine::SceneObject& go, engine::SceneObject* camera, float factor);
/// "CGQueuePlayAnimation": plays the clips named, separated by '|', one after another.
void PlayQueue(engine::SceneObject& go, const std::string& names);

// Clips.

void PlayModelAction(engine::SceneObject& go, const std::string& clipName);
void StopAnimation(engine::SceneObject& go);
/// Loads a clip from a bundle onto go's clip player (adding one when there is none), then calls callback, also
/// when the bundle or the clip is missing.
void addAnimationClip(const std::string& abPath, const std::string& assetName, engine::SceneObject& obj,
                      script::LuaFunction callback);

// For native code.

/// Destroys every T of go, then adds a new one; null when go is absent.
template <class T>
T* Add(engine::SceneObject* go) {
    if (!go) return nullptr;
    for (T* old : go->GetComponents<T>()) old->Destroy();
    return &go->AddComponent<T>();
}
/// The T of the descendant at the path; null when go or the descendant is absent.
template <class T>
T* Get(engine::SceneObject* go, std::string_view path) {
    engine::SceneObject* child = Child(go, path);
    return child ? child->GetComponent<T>() : nullptr;
}

}  // namespace kv::Util
