#pragma once

#include "framework/core/view.h"

#include <string>
#include <vector>

namespace kv {

/// A developer view of the update notifications: it keeps the text of the last one it received.
class AppView final : public View {
public:
    /// "UpdateMessage", "UpdateExtract", "UpdateDownload", "UpdateProgress".
    static std::vector<std::string> MessageList();

    void OnCreate() override;
    void OnMessage(const Message& message) override;

    void UpdateMessage(std::string text) { m_message = std::move(text); }
    void UpdateExtract(std::string text) { m_message = std::move(text); }
    void UpdateDownload(std::string text) { m_message = std::move(text); }
    void UpdateProgress(std::string text) { m_message = std::move(text); }

    const std::string& message() const { return m_message; }

private:
    std::string m_message;
};

}  // namespace kv
