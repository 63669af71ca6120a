#include "script/engine/script_looper.h"

namespace kv::script {

void ScriptLooper::SetState(State* state) { m_state = state; }
void ScriptLooper::OnUpdate() {}
void ScriptLooper::OnLateUpdate() {}
void ScriptLooper::OnFixedUpdate() {}
bool ScriptLooper::TakeBeats() { return false; }
void ScriptLooper::Run(Beat&, float, float) {}

}  // namespace kv::script
