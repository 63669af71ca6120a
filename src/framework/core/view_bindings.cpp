/*
 * Gives scripts the common base of the managers; a message handed over goes through the virtual
 * OnMessage, so a manager's own override receives it.
 */
#include "framework/core/core_bindings.h"
#include "framework/core/view.h"
#include "script/state.h"

namespace kv {

void BindView(script::State& state) {
    state.Global()
        .Class<View, engine::Component>("View")
        .Doc("What every manager is: it takes messages.")
        .Method("OnMessage", [](View& view, const Message& message) { view.OnMessage(message); })
        .Doc("Hands a message to the manager.");
}

}  // namespace kv
