#include "framework/core/message.h"

#include "base/text.h"

namespace kv {

std::string BodyText(const MessageBody& body) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool value) const { return value ? "True" : "False"; }
        std::string operator()(double value) const { return text::NumberText(value); }
        std::string operator()(const std::string& value) const { return value; }
    };
    return std::visit(Visitor{}, body);
}

void Message::SetDefault() {
    m_name.reset();
    m_type.reset();
    m_body = {};
}

std::string Message::ToString() const {
    return "Notification Name: " + std::string(NameText()) + "\nBody:" + BodyText(m_body) +
           "\nType:" + (m_type ? *m_type : std::string("null"));
}

}  // namespace kv
