/*
 * Finds the makers among the services of the current engine.
 */
#include "entities/part_makers.h"

#include "engine/core/engine.h"

namespace kv {

PartMakers& PartMakers::Instance() { return engine::Engine::Current().Service<PartMakers>(); }

}  // namespace kv
