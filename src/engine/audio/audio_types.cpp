/*
 * Adds the two sound component types to a registry, taking a registered AudioSource as the sign
 * that both are there.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_type.h"

namespace kv::engine {

void RegisterAudioTypes(ComponentTypes& types) {
    if (types.Find("AudioSource")) return;
    types.Register<AudioSource>("AudioSource");
    types.Register<AudioListener>("AudioListener");
}

}  // namespace kv::engine
