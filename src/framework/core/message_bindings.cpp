/*
 * Exposes Message to scripts, so that they can build one from a name, with an optional body and
 * Type, and change each part later. The properties go through the class's own getters and setters,
 * and the script's text conversion uses the same ToString as native code.
 */
#include "framework/core/core_bindings.h"
#include "framework/core/message.h"
#include "script/state.h"

namespace kv {

void BindMessage(script::State& state) {
    using script::Value;
    // Name and Type pass as optional texts, so nil in a script and an unset field stand for each
    // other. The constructors take the name as a plain string, so a message starts with one and
    // loses it through the property or SetDefault.
    state.Global()
        .Class<Message>("Message")
        .Doc("A named message with a body, as managers and entities take them.")
        .Constructor<std::string>()
        .Doc("A message of a name, a body and a Type (the addressee key, such as an entity id).")
        .Constructor<std::string, Value>()
        .Constructor<std::string, Value, std::optional<std::string>>()
        .Method("SetDefault", &Message::SetDefault)
        .Doc("Clears the name, the body and the Type.")
        .Method("ToString", &Message::ToString)
        .Doc("\"Notification Name: NAME\\nBody:BODY\\nType:TYPE\", with null for what is missing.")
        .Property(
            "Name", [](const Message& m) { return m.Name(); },
            [](Message& m, std::optional<std::string> name) { m.SetName(std::move(name)); })
        .Doc("The verb; nil when cleared.")
        .Property(
            "Body", [](const Message& m) { return m.Body(); },
            [](Message& m, Value body) { m.SetBody(std::move(body)); })
        .Doc("The argument: any value, a table included.")
        .Property(
            "Type", [](const Message& m) { return m.Type(); },
            [](Message& m, std::optional<std::string> type) { m.SetType(std::move(type)); })
        .Doc("The addressee key or an extra parameter; nil when none.")
        .ToString([](const Message& m) { return m.ToString(); });
}

}  // namespace kv
