#pragma once

namespace kv::script {
class State;
}

namespace kv {

/// Registers `ZuravodadO.Manager.AssetManager` for the scripts. `View` must be registered first.
void BindAssetManager(script::State& state);

/// Joins the typed loader to the start-up of the running engine: its slot among the managers, the component types
/// of its pools and atlases, its script bindings. Called once per engine before the entry component starts.
void RegisterAssetManager();

}  // namespace kv
