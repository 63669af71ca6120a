#pragma once

#include "script/value.h"

#include <optional>
#include <string>

namespace kv {

/// The argument a message carries: nothing, a bool, a number, a text, a vector, an engine object, a script table or
/// function, or a record; the same value that script arguments and results are.
using MessageBody = script::Value;

/// The text form of a body: "null" for nothing.
inline std::string BodyText(const MessageBody& body) { return body.ToString(); }

/// A named command: a verb, an argument and an addressee key. Handlers receive it by a direct call of their
/// OnMessage on the sender's thread. Senders that fire the same verb repeatedly keep one message and replace only
/// its body.
class Message {
public:
    Message() = default;
    explicit Message(std::optional<std::string> name, MessageBody body = {}, std::optional<std::string> type = {})
        : m_name(std::move(name)), m_type(std::move(type)), m_body(std::move(body)) {}

    const std::optional<std::string>& Name() const { return m_name; }
    void SetName(std::optional<std::string> name) { m_name = std::move(name); }
    /// The addressee key (an entity id for the entity registry) or an extra parameter.
    const std::optional<std::string>& Type() const { return m_type; }
    void SetType(std::optional<std::string> type) { m_type = std::move(type); }
    const MessageBody& Body() const { return m_body; }
    void SetBody(MessageBody body) { m_body = std::move(body); }

    /// The name as a text; the empty text when there is none.
    std::string_view NameText() const { return m_name ? std::string_view(*m_name) : std::string_view(); }

    /// Clears name, type and body.
    void SetDefault();
    /// "Notification Name: <name>\nBody:<body or null>\nType:<type or null>".
    std::string ToString() const;

private:
    std::optional<std::string> m_name;
    std::optional<std::string> m_type;
    MessageBody m_body;
};

}  // namespace kv
