#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "entities/part.h"

#include <string>
#include <string_view>
#include <vector>

namespace kv {

class GhostMotionBlur;

/// Leaves after-images of an entity during skills: it equips the entity's visible mesh renderers with an
/// after-image component and, when a skill action asks, has every one of them spawn an after-image.
class GhostPart final : public Part {
public:
    explicit GhostPart(MonoEntity& entity);

    /// "ENTITY_CREATE_GHOST" with an action record; "ENTITY_UPDATE_GHOST_PART" collects the renderers again.
    void OnMessage(const Message& message) override;

    void CreateGhost(const engine::Vector3& vel, const std::string& timeParam, const engine::Color& col);
    /// "r,g,b,a" from 0 to 1; empty gives white, a missing or unparsable field 0.
    static engine::Color ParseColor(std::string_view text);

    size_t ghostCount() const { return ghostMotionList.size(); }

private:
    void UpdateGhostRenderer();

    std::vector<engine::Ref<GhostMotionBlur>> ghostMotionList;
};

}  // namespace kv
