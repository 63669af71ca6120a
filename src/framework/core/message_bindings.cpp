#include "framework/core/core_bindings.h"
#include "framework/core/message.h"
#include "script/state.h"

namespace kv {

void BindMessage(script::State& state) {
    using script::Value;
    state.Global()
        .Class<Message>("Message")
        .Constructor<std::string>()
        .Constructor<std::string, Value>()
        .Constructor<std::string, Value, std::optional<std::string>>()
        .Method("SetDefault", &Message::SetDefault)
        .Method("ToString", &Message::ToString)
        .Property(
            "Name", [](const Message& m) { return m.Name(); },
            [](Message& m, std::optional<std::string> name) { m.SetName(std::move(name)); })
        .Property(
            "Body", [](const Message& m) { return m.Body(); },
            [](Message& m, Value body) { m.SetBody(std::move(body)); })
        .Property(
            "Type", [](const Message& m) { return m.Type(); },
            [](Message& m, std::optional<std::string> type) { m.SetType(std::move(type)); })
        .ToString([](const Message& m) { return m.ToString(); });
}

}  // namespace kv
