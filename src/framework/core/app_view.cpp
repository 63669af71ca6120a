#include "framework/core/app_view.h"

#include "engine/core/scene_object.h"
#include "engine/gui/immediate_gui.h"
#include "framework/core/noti_const.h"

#include <algorithm>

namespace kv {
namespace {

/// Draws the view's text with the immediate-mode interface of the debug overlays.
class AppViewOverlay final : public engine::GuiBehaviour {
public:
    explicit AppViewOverlay(AppView& view) : m_view(view) {}

    void OnGUI() override {
        auto* view = m_view.get();
        if (!view) return;
        auto& gui = engine::ImmediateGui::Current();
        gui.Label({10, 0, 500, 50}, "./test builds the client and runs its tests");
        gui.Label({10, 20, 500, 50}, "korvalesta-devserver serves a package on loopback");
        gui.Label({10, 40, 500, 50}, "korvalesta-pack --out DIR ROOT... packs content folders");
        gui.Label({10, 60, 900, 50}, "korvalesta-bench measures the engine and its layers");
        gui.Label({10, 120, 960, 50}, view->message());
    }

private:
    engine::Ref<AppView> m_view;
};

}  // namespace

std::vector<std::string> AppView::MessageList() {
    return {std::string(NotiConst::UPDATE_MESSAGE), std::string(NotiConst::UPDATE_EXTRACT),
            std::string(NotiConst::UPDATE_DOWNLOAD), std::string(NotiConst::UPDATE_PROGRESS)};
}

void AppView::OnCreate() {
    auto names = MessageList();
    RemoveMessage(*this, names);
    RegisterMessage(*this, names);
    sceneObject().AddComponent<AppViewOverlay>(*this);
}

std::string AppView::message() const {
    std::lock_guard lock(m_mutex);
    return m_message;
}

void AppView::SetMessage(std::string text) {
    std::lock_guard lock(m_mutex);
    m_message = std::move(text);
}

void AppView::OnMessage(const Message& message) {
    auto names = MessageList();
    if (message.Name() && std::find(names.begin(), names.end(), *message.Name()) != names.end())
        SetMessage(BodyText(message.Body()));
}

}  // namespace kv
