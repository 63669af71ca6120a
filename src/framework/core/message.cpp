/*
 * Resets a message and prints it; a missing name prints as nothing, a missing type as "null".
 */
#include "framework/core/message.h"

namespace kv {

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
