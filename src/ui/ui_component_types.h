#pragma once

namespace kv::engine {
class ComponentTypes;
}

namespace kv {

/// Makes the interface widgets of this library known by name, so that panel templates and scenes carry them and
/// the scripts' helpers add them by key.
void RegisterUiComponentTypes(engine::ComponentTypes& types);

}  // namespace kv
