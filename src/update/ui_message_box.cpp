/*
 * Binds the controls of the loaded message box and turns button presses into result numbers.
 * OnLoaded fills the control pointers that setContent writes through, so content can be set only
 * while a scene object exists. A press goes from its listener to Report, which hands the number to
 * the callback registered at that moment.
 */
#include "update/ui_message_box.h"

#include "base/error.h"
#include "engine/gui/button.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"

namespace kv {
namespace {

// A template without the component fails while it is being bound, rather than leaving a null
// pointer for setContent to follow.
engine::Text& TextOf(engine::SceneObject& object) {
    auto* text = object.GetComponent<engine::Text>();
    if (!text) throw Error(object.name() + " has no text");
    return *text;
}

engine::Button& ButtonOf(engine::SceneObject& object) {
    auto* button = object.GetComponent<engine::Button>();
    if (!button) throw Error(object.name() + " has no button");
    return *button;
}

/// Moves an element along x, keeping its y.
void MoveToX(engine::SceneObject* object, float x) {
    if (auto* rect = object ? dynamic_cast<engine::RectTransform*>(&object->transform()) : nullptr)
        rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
}

}  // namespace

UIMessageBox::UIMessageBox() : UIBase("ui/messagebox", "messageBoxPanel") {}

void UIMessageBox::OnLoaded() {
    textContent = &TextOf(Child("text_Content"));
    textTitle = &TextOf(Child("_text_hint"));
    auto& ok = Child("btn_Okay");
    auto& cancel = Child("btn_Cancel");
    textOkay = &TextOf(Child("btn_Okay/Text"));
    textCancel = &TextOf(Child("btn_Cancel/Text"));
    objOk = ok;
    objCancel = cancel;
    // The scene object may outlive the box by a frame once the box is closed.
    std::weak_ptr<UIBase> self = shared_from_this();
    // The number is fixed when the listener is made; the box is looked up only at the press, and a
    // press after the box is gone does nothing.
    auto reporter = [self](int result) {
        return [self, result] {
            if (auto box = self.lock()) static_cast<UIMessageBox&>(*box).Report(result);
        };
    };
    ButtonOf(Child("btn_close")).onClick().AddListener(reporter(1));
    ButtonOf(ok).onClick().AddListener(reporter(0));
    ButtonOf(cancel).onClick().AddListener(reporter(1));
}

void UIMessageBox::Report(int result) const {
    if (!actionCallback) return;
    auto callback = actionCallback;  // the callback may replace itself or close the box
    callback(result);
}

void UIMessageBox::setContent(std::string_view content, std::string_view title, std::string_view okay,
                              std::optional<std::string_view> cancel) {
    if (!gameObject()) return;
    textContent->SetText(std::string(content));
    textTitle->SetText(std::string(title));
    textOkay->SetText(std::string(okay));
    if (cancel) {
        textCancel->SetText(std::string(*cancel));
        if (objCancel) objCancel->SetActive(true);
        // The okay button stands at x 70 beside cancel and at 0 alone; both branches set it, so a
        // reused box can switch either way.
        MoveToX(objOk.get(), 70);
    } else {
        if (objCancel) objCancel->SetActive(false);
        MoveToX(objOk.get(), 0);
    }
}

}  // namespace kv
