#pragma once

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "entities/mono_entity.h"
#include "framework/core/view.h"
#include "script/lua_handles.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kv::engine {
class Camera;
}

namespace kv {

/// How the registry makes the two camera entities, whose behaviour belongs to the camera layer above. That layer
/// fills these in; without them a camera message still switches the scene camera to its object, and no camera
/// entity is made.
struct CameraMakers {
    static CameraMakers& Instance();

    /// Adds the follow camera to the object and points it at the target.
    std::function<MonoEntity&(engine::SceneObject& camera, engine::Ref<engine::Transform> target)> followCamera;
    /// Adds the cut-scene camera to the object and starts it.
    std::function<MonoEntity&(engine::SceneObject& camera)> cgCamera;
    /// Fills the camera-shake records from a script table, or from none.
    std::function<void(const script::LuaTable* records)> shakeDataInit;
    /// Turns the follow camera to a new target.
    std::function<void(MonoEntity& followCamera, engine::Transform& target)> changeTarget;
    /// Switches the follow camera's reports of pinches and drags to the scripts (the tutorial's).
    std::function<void(MonoEntity& followCamera, bool report)> reportInGuide;
    /// An orbit value of the follow camera on a scene camera's object: 1 distance, 2 horizontal angle, 3 vertical
    /// angle; 0 for other types or an object without one.
    std::function<float(engine::SceneObject& camera, int32_t type)> cameraParams;
};

/// What the registry asks of the layers above it when the view changes hands; the client fills these in, and
/// without them the step is skipped.
struct SceneViewHooks {
    static SceneViewHooks& Instance();

    /// Shows or hides the holder of the name plates and floating texts (hidden while a cut scene plays).
    std::function<void(bool display)> hudDisplay;
    /// A full-screen interface opens over the world (true) or closes (false): automatic quality pauses meanwhile.
    std::function<void(bool open)> fullScreenInterface;
};

/// The registry of every scene entity and the one entry through which the scripts drive the world: a creation
/// message adds a controller to the scene object the scripts made and registers it under the message's Type; every
/// later message with that key goes to the entity. It also owns the scene camera, and each frame it ticks the
/// registered entities in order of first registration, the follow camera last.
class EntityManager final : public View {
public:
    static constexpr std::string_view kManagerName = ManagerName::Entity;

    void OnUpdate() override;
    void OnLateUpdate() override;
    /// The verb router. A name outside its table is ignored; a body or Type of the wrong kind raises kv::Error
    /// before anything changes.
    void OnMessage(const Message& message) override;

    void ResetRenderQualityToAllEntity();
    int32_t GetEntityNextAutoPlaySkillId(const std::string& key, int32_t skillid) const;
    float GetCurCameraParams(int32_t type) const;
    void AddCameraChangeEvent(script::LuaFunction listener);
    void RemoveCameraChangeEvent(const script::LuaFunction& listener);

    MonoEntity* MainPlayer() const { return Alive(e_MainPlayer); }
    /// The scene object of the scene camera in use, or null before the first camera.
    engine::SceneObject* MainCamera() const { return _cameraMain.get(); }
    /// The camera component of the scene camera in use, or null.
    engine::Camera* SceneCamera() const;
    /// The interface camera: the world camera of the interface root's canvas, cached while it lives.
    engine::Camera* UICamera();
    /// The same look-up, uncached, for code that runs without a registry.
    static engine::Camera* FindInterfaceCamera();
    /// The follow camera entity, or null.
    MonoEntity* FollowCamera() const { return Alive(e_MainCamera); }

    void addEntity(const std::string& key, MonoEntity& entity);
    void sendMessageToEntity(const std::string& key, const Message& message);
    void removeEntity(const std::string& key, float disTime);
    void sendMessageToAllEntity(const Message& message);
    void changeCamera(engine::SceneObject* newCamera);
    /// Sets (addCameraMask) or clears (subCameraMask) the culling-mask bits of '|'-separated layer names on the scene
    /// camera; a name that is no layer stands for bit 31.
    void addCameraMask(const std::string& layerNames);
    void subCameraMask(const std::string& layerNames);
    bool IsMainPlayerMoving() const;
    /// The live entity under the key, or null.
    MonoEntity* Find(std::string_view key) const;
    /// The keys in tick order.
    std::vector<std::string> TickOrder() const;

private:
    /// The entity while it lives and neither it nor its object is being destroyed.
    static MonoEntity* Alive(const engine::Ref<MonoEntity>& entity);
    template <class Controller>
    void CreateEntity(const Message& message, bool asMainPlayer);
    void CreateMainCamera(const Message& message);
    void CreateCgCamera(const Message& message);
    void RemoveEntityMessage(const Message& message);
    void CreateAStar(const Message& message);
    void ChangeCameraTarget(const Message& message);
    void RouteToEntity(const Message& message);
    void ToCurrentCamera(const Message& message);
    void EndCutScene();
    void SetCameraActive(const Message& message);
    void SetFarClipPlane(const Message& message);
    template <class Visit>
    void ForEachLiveEntity(Visit visit) const;

    struct TickEntry {
        std::string key;
        engine::Ref<MonoEntity> entity;
    };

    engine::Ref<MonoEntity> e_MainPlayer;
    engine::Ref<MonoEntity> e_MainCamera;
    engine::Ref<MonoEntity> e_CgCamera;
    engine::Ref<MonoEntity> curCameraEntity;
    engine::Ref<engine::SceneObject> _cameraMain;
    engine::Ref<engine::SceneObject> _tmpCamera;
    engine::Ref<engine::Camera> uiCamera;
    std::map<std::string, engine::Ref<MonoEntity>, std::less<>> _dicEntitys;
    std::vector<TickEntry> _lstEntityKey;  // each key once, in order of first registration
    std::vector<script::LuaFunction> _eventChangeCamera;
};

}  // namespace kv
