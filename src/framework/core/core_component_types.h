#pragma once

namespace kv::engine {
class ComponentTypes;
}

namespace kv {

/// Makes the components of this library known by name, so that scenes and templates can add them: the entry
/// component and the managers it starts.
void RegisterCoreComponentTypes(engine::ComponentTypes& types);

}  // namespace kv
