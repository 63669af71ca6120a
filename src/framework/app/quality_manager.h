#pragma once

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace kv {

/// Carries out the quality switches that automatic quality and the settings decide: fog, other players and their
/// skill effects, weather, scene effects, skinning and the pace of model loading. One per running client, main
/// thread only.
class QualityManager {
public:
    static QualityManager& Instance();

    void SetVisibleFog(bool visible);
    void SetVisibleOtherPlayer(bool visible);
    void SetVisibleOthersEffect(bool visible);
    void SetVisibleWeather(bool visible);
    void SetSceneEffectVisible(bool visible);
    void SetSceneSoundVisible(bool) {}
    /// 4: four bones a vertex; anything else two.
    void SetAniamteBlendWeight(int count);
    void SetDelayLoadFrameCount(int delay);

private:
    engine::Ref<engine::SceneObject> cacheEffectObj;
};

}  // namespace kv
