#pragma once

namespace kv::script {
class State;
}

namespace kv {

/// Registers `ResourceManager` and the bundle and asset records it hands out (`AssetBundle`, `Template`,
/// `AudioClip`) as globals of a script state. `View` must be registered first.
void BindResourceManager(script::State& state);

/// Joins the bundle manager to the start-up of the running engine: its slot among the managers, its component
/// types, its script bindings. Called once per engine before the entry component starts.
void RegisterResourceManager();

}  // namespace kv
