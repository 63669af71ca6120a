#include "net/net_bindings.h"

#include "script/state.h"

namespace kv {

void BindNet(script::State& state) {
    auto zuravodado = state.ModuleAt("ZuravodadO");
    BindByteBuffer(zuravodado);
    auto managers = zuravodado.Sub("Manager");
    BindHttpManager(managers);
}

}  // namespace kv
