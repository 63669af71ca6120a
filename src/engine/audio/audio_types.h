#pragma once

namespace kv::engine {

class ComponentTypes;

/// Registers the sound components by name, with their declared fields, so that templates can make them:
/// AudioSource and AudioListener. Registering twice changes nothing.
void RegisterAudioTypes(ComponentTypes& types);

}  // namespace kv::engine
