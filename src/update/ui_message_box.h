#pragma once

#include "update/ui_base.h"

#include <functional>
#include <optional>
#include <string_view>

namespace kv::engine {
class Text;
}

namespace kv {

/// The boot message box: a content text, a title and an okay button, with a cancel button when asked for, and a
/// close button. A button reports to the registered callback: 0 for okay, 1 for cancel and for close. The box never
/// closes itself.
class UIMessageBox final : public UIBase {
public:
    static constexpr std::string_view kTypeName = "ZuravodadO.UI.UIMessageBox";

    UIMessageBox();

    void Show(Callback callback, Failed failed = {}) override { Load(std::move(callback), std::move(failed)); }
    /// A later call replaces the callback; without one the buttons do nothing.
    void registerCallback(std::function<void(int)> callback) { actionCallback = std::move(callback); }
    /// Without a cancel text the cancel button hides and the okay button moves to the middle.
    void setContent(std::string_view content, std::string_view title, std::string_view okay,
                    std::optional<std::string_view> cancel);

    engine::Text* textContent = nullptr;
    engine::Text* textTitle = nullptr;
    engine::Text* textOkay = nullptr;
    engine::Text* textCancel = nullptr;
    engine::Ref<engine::SceneObject> objOk;
    engine::Ref<engine::SceneObject> objCancel;

protected:
    void OnLoaded() override;

private:
    void Report(int result) const;

    std::function<void(int)> actionCallback;
};

}  // namespace kv
