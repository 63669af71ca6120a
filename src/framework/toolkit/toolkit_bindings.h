#pragma once

namespace kv::script {
class State;
}

namespace kv {

/// Registers the whole toolkit `Util` (its members from every layer) into a script state.
void BindUtil(script::State& state);
/// The toolkit's members for scene objects and components.
void BindSceneObjectToolkit(script::State& state);
/// Adds the toolkit's bindings to those every new script state gets.
void RegisterToolkitBindings();

}  // namespace kv
