#pragma once

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "entities/part.h"

namespace kv {

/// Turns the entity every frame to face the scene camera that existed when the part was made, upright with the
/// camera's roll.
class BillboardPart final : public Part {
public:
    explicit BillboardPart(MonoEntity& entity);

    void OnUpdate() override;

private:
    engine::Ref<engine::Transform> cameraTransform;
    engine::Ref<engine::Transform> billboardTrans;  // the entity's own, taken on first use
};

}  // namespace kv
