#pragma once

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"

#include <string_view>

namespace kv::engine {
class ClipPlayer;
struct ClipEvent;
}  // namespace kv::engine

namespace kv {

/// Puts sound events into the clips of its object's clip player at run time; when a clip passes one, the sound
/// is played through the scripts' audio manager at the object's position.
class AnimateActionScript final : public engine::Component {
public:
    static constexpr std::string_view kName = "AnimateActionScript";

    static void Describe(engine::ComponentTypeBuilder<AnimateActionScript>& type);

    /// Adds a "PlaySound" event for the sound to the named clip, unless the clip holds the same event already.
    /// Nothing without a clip player or without a clip of that name.
    void AddPlaySoundEvent(std::string_view animateName, std::string_view soundKey, float timePos);
    /// The receiver of the events: "AudioManager.Play" with the key and the object's world position.
    void PlaySound(std::string_view soundKey);
    /// Whether the named clip holds an event equal to this one.
    bool haveEvent(const engine::ClipEvent& event, std::string_view animateName);

    engine::Ref<engine::ClipPlayer> animate;

private:
    engine::ClipPlayer* Player();
};

}  // namespace kv
