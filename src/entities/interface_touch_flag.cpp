/*
 * Looks the flag up as a service of the current engine.
 */
#include "entities/interface_touch_flag.h"

#include "engine/core/engine.h"

namespace kv {

InterfaceTouchFlag& InterfaceTouchFlag::Instance() { return engine::Engine::Current().Service<InterfaceTouchFlag>(); }

}  // namespace kv
