#include "framework/core/app_view.h"

#include "framework/core/noti_const.h"

#include <algorithm>

namespace kv {

std::vector<std::string> AppView::MessageList() {
    return {std::string(NotiConst::UPDATE_MESSAGE), std::string(NotiConst::UPDATE_EXTRACT),
            std::string(NotiConst::UPDATE_DOWNLOAD), std::string(NotiConst::UPDATE_PROGRESS)};
}

void AppView::OnCreate() {
    auto names = MessageList();
    RemoveMessage(*this, names);
    RegisterMessage(*this, names);
}

void AppView::OnMessage(const Message& message) {
    auto names = MessageList();
    if (message.Name() && std::find(names.begin(), names.end(), *message.Name()) != names.end())
        m_message = BodyText(message.Body());
}

}  // namespace kv
