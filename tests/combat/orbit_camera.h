#pragma once

#include "combat/camera_config.h"
#include "combat/camera_shaker.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

#include <vector>

namespace kv::testing {

/// A small camera that orbits a target and runs its shakes as the scene cameras do. With reorbitEachFrame it is
/// re-placed at its orbit position before each shake step, as the follow camera's follow part does; without, it
/// stays where the shake left it, as the cut-scene camera does. It keeps a saved view when keepsSavedView is set.
class OrbitCamera final : public engine::Component, public ICameraConfig, public SavedCameraView {
public:
    float CurrentCameraDistance() const override { return distance; }
    void SetCurrentCameraDistance(float value) override { distance = value; }
    float CurrentVerticalAngle() const override { return vertical; }
    void SetCurrentVerticalAngle(float value) override { vertical = value; }
    float CurrentHorizontalAngle() const override { return horizontal; }
    void SetCurrentHorizontalAngle(float value) override { horizontal = value; }
    engine::Vector3 CenterOffset() const override { return offset; }
    void SetCenterOffset(const engine::Vector3& value) override { offset = value; }

    void Calculate() override {
        const engine::Vector3 centre = (target ? target->position() : engine::Vector3(0, 0, 0)) + offset;
        transform().SetPosition(centre + engine::EulerToQuaternion({vertical, horizontal, 0}) *
                                             engine::Vector3(0, 0, -distance));
        transform().LookAt(centre);
    }
    SavedCameraView* savedView() override { return keepsSavedView ? this : nullptr; }
    float backupDistance() const override { return savedDistance; }
    float backupHorizontalAngle() const override { return savedHorizontal; }
    float backupVerticalAngle() const override { return savedVertical; }
    void resetBackupCameraConfig() override { ++backupResets; }

    void OnUpdate() override {
        if (reorbitEachFrame) Calculate();
        shaker.Update(&transform());
        positions.push_back(transform().position());
    }

    void Start(std::string_view magnitude, float duration, ShakeType type, int32_t ease, int32_t param = 0) {
        shaker.StartShake(transform(), target.get(), magnitude, duration, type, ease, param);
    }

    float distance = 10, horizontal = 0, vertical = 0;
    engine::Vector3 offset{0, 0.8f, 0};
    engine::Ref<engine::Transform> target;
    bool reorbitEachFrame = true;
    bool keepsSavedView = true;
    float savedDistance = 0, savedHorizontal = 0, savedVertical = 0;
    int backupResets = 0;
    CameraShaker shaker{*this};
    std::vector<engine::Vector3> positions;  // after each frame's shake step
};

/// A running client under the fixed step with a target at the origin and an orbit camera around it.
struct ShakeStage {
    ShakeStage() {
        camera.target = &targetObject.transform();
        camera.Calculate();
    }
    /// Runs frames until the camera has no shake (at most limit); the number run.
    int RunUntilStill(int limit = 200) {
        int frames = 0;
        while (camera.shaker.current() && frames < limit) {
            engine.RunFrame();
            ++frames;
        }
        return frames;
    }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }

    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    engine::SceneObject& targetObject = engine::SceneObject::Create("target");
    engine::SceneObject& cameraObject = engine::SceneObject::Create("camera");
    OrbitCamera& camera = cameraObject.AddComponent<OrbitCamera>();
};

}  // namespace kv::testing
