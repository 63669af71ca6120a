#pragma once

namespace kv::script {
class State;
}

namespace kv::engine {

/// Registers what scripts see of sound under `Engine`: AudioClip (name, length, channels, frequency, samples),
/// AudioSource (Play, Pause, UnPause, Stop, PlayOneShot and its settings) and AudioListener (the master volume).
/// The sound components derive from Engine.Component when that is registered first.
void BindAudio(script::State& state);

}  // namespace kv::engine
