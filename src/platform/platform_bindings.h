#pragma once

namespace kv::script {
class State;
}  // namespace kv::script

/// What the platform services add to the client: the voice tool in the scripts, the SDK manager and the channel
/// receivers as component types, and the channel facts of AppConst.GetAppInfoByKey.
namespace kv {

/// ZuravodadO.Tool.Voice.
void BindPlatform(script::State& state);
/// Registers all of it with the running client.
void RegisterPlatform();

}  // namespace kv
