/*
 * Adds sound events to animation clips and handles them by calling the scripts' audio manager.
 * AddPlaySoundEvent stores the name "PlaySound" in an event, and Describe registers the method
 * under that same name, so the two strings must stay equal. Clip lookups go through Player, which
 * caches the clip player.
 */
#include "combat/animate_action_script.h"

#include "base/error.h"
#include "base/log.h"
#include "engine/animation/clip_player.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "framework/core/util_script.h"

#include <string>

namespace kv {

void AnimateActionScript::Describe(engine::ComponentTypeBuilder<AnimateActionScript>& type) {
    type.Handler("PlaySound", &AnimateActionScript::PlaySound);
}

engine::ClipPlayer* AnimateActionScript::Player() {
    // Looked up again on each call until one is found; a reference set beforehand is kept.
    if (!animate) animate = sceneObject().GetComponent<engine::ClipPlayer>();
    return animate.get();
}

bool AnimateActionScript::haveEvent(const engine::ClipEvent& event, std::string_view animateName) {
    auto* player = Player();
    auto state = player ? player->GetState(animateName) : nullptr;
    return state && state->clip() && state->clip()->HasEvent(event);
}

void AnimateActionScript::AddPlaySoundEvent(std::string_view animateName, std::string_view soundKey, float timePos) {
    auto* player = Player();
    auto state = player ? player->GetState(animateName) : nullptr;
    if (!state || !state->clip()) return;
    engine::ClipEvent event;
    event.functionName = "PlaySound";
    event.stringParameter = std::string(soundKey);
    event.time = timePos;
    event.requireReceiver = false;
    // The event is filled in completely first, since the whole event is what haveEvent looks for.
    if (haveEvent(event, animateName)) return;
    state->clip()->AddEvent(std::move(event));
}

void AnimateActionScript::PlaySound(std::string_view soundKey) {
    try {
        Util::CallMethodV2With("AudioManager.Play", std::string(soundKey), transform().position());
    } catch (const Error& error) {
        log::Error("AudioManager.Play: {}", error.what());
    }
}

}  // namespace kv
