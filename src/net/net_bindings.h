#pragma once

namespace kv::script {
class Module;
class State;
}  // namespace kv::script

/// What the server connection adds to the client: its classes in the scripts and its managers at start-up.
namespace kv {

/// ZuravodadO.ByteBuffer.
void BindByteBuffer(script::Module& module);
/// ZuravodadO.Manager.HttpManager and ZuravodadO.Manager.NetworkManager.
void BindHttpManager(script::Module& module);
void BindNetworkManager(script::Module& module);

/// Every class of the server connection, each under its namespace.
void BindNet(script::State& state);
/// Adds the bindings to those of every new script state and the two managers to start-up.
void RegisterNet();

}  // namespace kv
