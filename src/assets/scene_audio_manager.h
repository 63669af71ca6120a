#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <string_view>
#include <vector>

namespace kv {

namespace engine {
class AudioSource;
}

/// The ambient sound of a scene, placed in it by its author: switches the scene's ambient sources on and off and
/// sets how far they are heard. The one made last is the current one; when its scene goes, there is none.
class SceneAudioManager final : public engine::Component {
public:
    /// The stored setting that turns the background music and the ambience off when it is 1.
    static constexpr std::string_view PLAY_BGM_KEY = "SettingCloseBackGroundMusic";

    /// The ambience manager made last, while it lives; null otherwise.
    static SceneAudioManager* Instance();

    /// Becomes the current one, collects its sources and plays them unless the stored setting turns them off.
    void OnCreate() override;

    /// Activates or deactivates its scene object, so that all its ambient sources play or fall silent.
    void SetActive(bool active);
    /// Makes every collected source fully placed in space, looping, heard out to maxDis.
    void SetMaxDistance(int maxDis);

    /// Every audio source below its object, inactive ones too, as collected when it was made.
    const std::vector<engine::Ref<engine::AudioSource>>& sources() const { return _arrItme; }

private:
    std::vector<engine::Ref<engine::AudioSource>> _arrItme;
};

}  // namespace kv
