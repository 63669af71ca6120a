#include "script/engine/script_routines.h"

namespace kv::script {

void SetRoutineDriver(State&, engine::Component*) {}

}  // namespace kv::script
