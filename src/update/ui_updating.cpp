/*
 * Binds the progress panel's controls once it is loaded and draws the bar by changing the width of
 * a rectangle. OnLoaded fills the control pointers before it uses them, so its order matters.
 * SetProgress divides by the maximum that SetMax stored, and the drawing calls do nothing without
 * a scene object.
 */
#include "update/ui_updating.h"

#include "base/error.h"
#include "engine/gui/image.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "framework/core/cs_language.h"
#include "framework/core/util_settings.h"

namespace kv {
namespace {

constexpr std::string_view kFirstLoginKey = "KASPODRE2_LOGIN_ENTER";

template <class T>
T& Need(engine::SceneObject& object) {
    auto* found = object.GetComponent<T>();
    if (!found) throw Error(object.name() + " lacks a component it needs");
    return *found;
}

engine::RectTransform& RectOf(engine::SceneObject& object) {
    auto* rect = dynamic_cast<engine::RectTransform*>(&object.transform());
    if (!rect) throw Error(object.name() + " is no interface element");
    return *rect;
}

}  // namespace

UIUpdating::UIUpdating() : UIBase("ui/hotupdate", "HotUpdatePanel") {}

void UIUpdating::OnLoaded() {
    transProgress = &RectOf(Child("go_loading_progress_bar/tran_progress"));
    textPrompt = &Need<engine::Text>(Child("go_loading_progress_bar/text_updating"));
    auto& logo = Child("_img_logo");
    imgLogo = &Need<engine::Image>(logo);
    transLogo = &RectOf(logo);
    auto& firstLogin = Child("firstLogin");
    Need<engine::Text>(Child("firstLogin/Labels/chaungjue"))
        .SetText(std::string(CSLanguage::TIP_CREATE_ROLE_FINISH_FILI));
    Need<engine::Text>(Child("firstLogin/Labels/vip"))
        .SetText(std::string(CSLanguage::TIP_CREATE_ROLE_FINISH_FILI_ENTITY));

    // The promotion shows on the first start only.
    firstLogin.SetActive(!Util::HasKey(kFirstLoginKey));
    // Set right after the test above, so the next load of the panel finds the key and hides the
    // promotion.
    Util::SetInt(kFirstLoginKey, 1);
    SetProgress(0, "");
    AutoFixLogoSize();
}

// Without defaultmax only the maximum changes, and the bar keeps its width until the next
// SetProgress.
void UIUpdating::SetMax(int value, bool defaultmax, std::string_view prompt) {
    maxProgress = value;
    if (defaultmax) SetProgress(value, prompt);
}

void UIUpdating::SetProgress(int value, std::string_view prompt) {
    if (!gameObject()) return;
    // A maximum of 0 draws an empty bar rather than an undefined one.
    const float ratio = maxProgress > 0 ? static_cast<float>(value) / static_cast<float>(maxProgress) : 0.0f;
    // With a maximum of 4, a value of 2 gives 386.35, and 5 is held at the full 772.7.
    const float width = ratio > 1 ? kFullWidth : kFullWidth * ratio;
    transProgress->SetSizeDelta({width, transProgress->sizeDelta().y});
    textPrompt->SetText(std::string(prompt));
}

void UIUpdating::UpdateText(std::string_view prompt) {
    if (gameObject()) textPrompt->SetText(std::string(prompt));
}

void UIUpdating::AutoFixLogoSize() {
    // Must be read before SetNativeSize changes the size. Laid out at 300 with a native width of
    // 600, the logo is scaled by 0.5.
    const float laidOut = transLogo->rect().width;
    imgLogo->SetNativeSize();
    const float native = transLogo->rect().width;
    if (native > 0) transLogo->SetLocalScale(engine::Vector3(laidOut / native));
}

}  // namespace kv
