#pragma once

namespace kv::script {
class State;
}

namespace kv::engine {

/// Registers `Engine.ClipPlayer` for scripts: Play, CrossFade, PlayQueued, Stop, IsPlaying, HasClip, AddEvent and
/// the properties isPlaying and speed.
void BindAnimation(script::State& state);

}  // namespace kv::engine
