#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "script/lua_handles.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv::engine {
class Camera;
class ClipPlayer;
}  // namespace kv::engine

namespace kv {

/// Drives a camera's field of view from the x scale of its own object, so that an animated scale zooms the camera
/// in a cut scene: field of view = mul × scale.
class CGChangeView final : public engine::Component {
public:
    static constexpr std::string_view kName = "CGChangeView";

    void init(engine::SceneObject* camera_obj, float _mul);
    void OnUpdate() override;

    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Transform> trans;
    float mul = 100;
};

/// Calls a script function every frame for the length of a cut scene.
class CgCtrollerMgr final : public engine::Component {
public:
    static constexpr std::string_view kName = "CgCtrollerMgr";

    /// Holds the function in place of any held before.
    void Init(script::LuaFunction update) { cgUpdateFunc = std::move(update); }
    void OnUpdate() override;
    void OnDestroy() override { cgUpdateFunc = {}; }

    script::LuaFunction cgUpdateFunc;
};

/// Plays clips of its object's clip player one after another: the next starts on the first frame nothing plays.
class CGQueuePlayAnimation final : public engine::Component {
public:
    static constexpr std::string_view kName = "CGQueuePlayAnimation";

    /// Takes the clip names, separated by '|'. The place in the queue is kept, so a second queue goes on from it.
    void init(std::string_view _animationnames);
    void Play();
    void OnUpdate() override;

    int32_t curIndex = 0;
    engine::Ref<engine::ClipPlayer> mAnim;
    std::vector<std::string> lstQueueAnimation;
    bool bStartFlag = false;

private:
    void PlayCurrent();
};

/// The component of a type on an object, added when it has none.
template <class T>
T& GetOrAddComponent(engine::SceneObject& object) {
    if (auto* existing = object.GetComponent<T>()) return *existing;
    return object.AddComponent<T>();
}

/// The toolkit's calls that attach the components above, reusing one the object already has.
namespace CutSceneTools {
void AddChangeCameraView(engine::SceneObject& obj, engine::SceneObject* cameraObj, float mul);
void InitCg(engine::SceneObject& obj, script::LuaFunction update);
void PlayQueue(engine::SceneObject& obj, std::string_view names);
}  // namespace CutSceneTools

}  // namespace kv
