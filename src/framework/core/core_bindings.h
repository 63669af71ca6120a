#pragma once

namespace kv::script {
class State;
}

/// What this library exposes to the scripts; the script host registers each into every state it makes.
namespace kv {

void BindMessage(script::State& state);
void BindAppConst(script::State& state);
void BindView(script::State& state);
void BindTimerManager(script::State& state);
void BindLanguageMgr(script::State& state);
void BindLuaHelper(script::State& state);

}  // namespace kv
