#pragma once

#include "combat/animate_track.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

#include <string_view>
#include <vector>

namespace kv {

/// Plays keyed local scale, local rotation (Euler angles) and local position on its object, from the keys set on
/// its template; it starts over each time its object is activated.
class AnimateForTransform final : public engine::Component {
public:
    static constexpr std::string_view kName = "AnimateForTransform";
    using AnimateTransformAttrAction = AnimateVectorKey;

    static void Describe(engine::ComponentTypeBuilder<AnimateForTransform>& type);

    void OnEnable() override;
    void OnUpdate() override;

    std::vector<AnimateTransformAttrAction> lstTimeScale;
    bool _bIsLoopScale = false;
    std::vector<AnimateTransformAttrAction> lstTimeRot;
    bool _bIsLoopRot = false;
    std::vector<AnimateTransformAttrAction> lstTimeTranslate;
    bool _bIsLoopTranslation = false;

private:
    AnimateTrack m_scale;        // _index, _curTime, _isRunningScale
    AnimateTrack m_rotation;     // _index2, _curTime2, _isRunningRot
    AnimateTrack m_translation;  // _index3, _curTime3, _isRunningTranslation
};

/// Moves its object along a keyed local path and turns it to face the way it travels.
class AnimateForwardMove final : public engine::Component {
public:
    static constexpr std::string_view kName = "AnimateForwardMove";
    using AnimateTransformAttrAction = AnimateVectorKey;

    static void Describe(engine::ComponentTypeBuilder<AnimateForwardMove>& type);

    void OnEnable() override;
    void OnUpdate() override;

    std::vector<AnimateTransformAttrAction> lstTimeTranslate;
    bool _bIsLoopTranslation = false;
    /// The offset from the previous key at the last step.
    engine::Vector3 curSpeed{0, 0, 0};

private:
    AnimateTrack m_translation;  // _index, _curTime, _isRunningTranslation
};

}  // namespace kv
