#include "net/net_bindings.h"

#include "script/state.h"

namespace kv {

void BindNet(script::State& state) {
    auto zuravodado = state.ModuleAt("ZuravodadO");
    BindByteBuffer(zuravodado);
}

}  // namespace kv
