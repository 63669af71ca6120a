/*
 * Passes the master volume and this component's enabling and disabling on to the engine's
 * AudioSystem, keeping no state itself; on disabling, a missing AudioSystem is tolerated.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"

namespace kv::engine {

float AudioListener::volume() { return AudioSystem::Current().listenerVolume(); }

void AudioListener::SetVolume(float volume) { AudioSystem::Current().SetListenerVolume(volume); }

void AudioListener::OnEnable() { AudioSystem::Current().AddListener(*this); }

void AudioListener::OnDisable() {
    if (auto* system = Engine::Current().FindService<AudioSystem>()) system->RemoveListener(*this);
}

}  // namespace kv::engine
