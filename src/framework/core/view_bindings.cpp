#include "framework/core/core_bindings.h"
#include "framework/core/view.h"
#include "script/state.h"

namespace kv {

void BindView(script::State& state) {
    state.Global().Class<View, engine::Component>("View").Method(
        "OnMessage", [](View& view, const Message& message) { view.OnMessage(message); });
}

}  // namespace kv
