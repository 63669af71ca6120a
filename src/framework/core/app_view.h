#pragma once

#include "framework/core/view.h"

#include <mutex>
#include <string>
#include <vector>

namespace kv {

/// A developer view of the update notifications: it keeps the text of the last one it received and shows it, under
/// four lines of build instructions, on the debug overlay. Notifications may arrive on the update worker's thread.
class AppView final : public View {
public:
    /// "UpdateMessage", "UpdateExtract", "UpdateDownload", "UpdateProgress".
    static std::vector<std::string> MessageList();

    void OnCreate() override;
    void OnMessage(const Message& message) override;

    void UpdateMessage(std::string text) { SetMessage(std::move(text)); }
    void UpdateExtract(std::string text) { SetMessage(std::move(text)); }
    void UpdateDownload(std::string text) { SetMessage(std::move(text)); }
    void UpdateProgress(std::string text) { SetMessage(std::move(text)); }

    std::string message() const;

private:
    void SetMessage(std::string text);

    mutable std::mutex m_mutex;
    std::string m_message;
};

}  // namespace kv
