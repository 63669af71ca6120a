#include "script/engine/engine_bindings.h"

namespace kv::script {

void OpenEngine(State&) {}

}  // namespace kv::script
