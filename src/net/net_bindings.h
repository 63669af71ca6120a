#pragma once

namespace kv::script {
class Module;
class State;
}  // namespace kv::script

/// What scripts see of the server connection.
namespace kv {

/// ZuravodadO.ByteBuffer.
void BindByteBuffer(script::Module& module);

/// ZuravodadO.Manager.HttpManager.
void BindHttpManager(script::Module& module);

/// Every class of the server connection, each under its namespace.
void BindNet(script::State& state);

}  // namespace kv
