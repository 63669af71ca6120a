#pragma once

namespace kv {

/// Teaches entities to make the parts of this library (movement, following), and registers the entity layer
/// beneath them. Run once in a new client, before start-up.
void RegisterEntityParts();

}  // namespace kv
