#pragma once

#include "update/ui_base.h"

#include <string_view>

namespace kv::engine {
class Image;
class RectTransform;
class Text;
}  // namespace kv::engine

namespace kv {

/// The boot progress panel: a bar filled to a value of a maximum, a prompt line under it, the logo, and a
/// promotion shown on the first start only. It stays up through the whole update; the scripts close it.
class UIUpdating final : public UIBase {
public:
    static constexpr std::string_view kTypeName = "ZuravodadO.UI.UIUpdating";
    /// The width of a full bar.
    static constexpr float kFullWidth = 772.7f;

    UIUpdating();

    void Show(Callback callback, Failed failed = {}) override { Load(std::move(callback), std::move(failed)); }
    /// With defaultmax the bar is drawn full, with the prompt.
    void SetMax(int value, bool defaultmax, std::string_view prompt);
    void SetProgress(int value, std::string_view prompt);
    void UpdateText(std::string_view prompt);
    /// Keeps the logo's laid-out width and gives it its picture's aspect ratio.
    void AutoFixLogoSize();

    engine::RectTransform* transProgress = nullptr;
    engine::Text* textPrompt = nullptr;
    int maxProgress = 1;
    engine::Image* imgLogo = nullptr;
    engine::RectTransform* transLogo = nullptr;

protected:
    void OnLoaded() override;
};

}  // namespace kv
