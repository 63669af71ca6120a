#pragma once

namespace kv::script {
class State;
}

namespace kv {

/// Registers `ZuravodadO.Manager.MusicManager` for the scripts. `View` must be registered first.
void BindMusicManager(script::State& state);

/// Joins the music manager to the start-up of the running engine: its slot among the managers, the ambience
/// component's type (scenes place it), its script bindings. Called once per engine before the entry component
/// starts.
void RegisterMusicManager();

}  // namespace kv
