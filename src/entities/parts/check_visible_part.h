#pragma once

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "entities/part.h"

#include <cstdint>

namespace kv {

/// Decides after every frame whether the entity is near enough to the scene camera and on the screen; other parts
/// skip work while it is not. With the optimisation setting off every entity counts as visible.
class CheckVisiblePart final : public Part {
public:
    /// How far off the recorded screen, in pixels, an entity still counts as on it.
    static constexpr int32_t ADD_RANGE = 100;
    /// Farther from the camera than this, in world units, an entity is not visible.
    static constexpr float kMaxDistance = 50;

    explicit CheckVisiblePart(MonoEntity& entity) { SetEntity(entity); }

    void OnLateUpdate() override;

private:
    bool Visible();

    engine::Ref<engine::SceneObject> _cameraScene;
};

}  // namespace kv
