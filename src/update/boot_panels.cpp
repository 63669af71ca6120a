/*
 * Connects the start-up phase to its two panels, the progress panel and the message box, through
 * UIManager and ResourceManager. The panels are looked up by type on each call, not stored, so
 * setters called before a panel is shown or after it is closed have no effect.
 */
#include "update/boot_panels.h"

#include "assets/resource_manager.h"
#include "base/log.h"
#include "framework/core/cs_language.h"
#include "update/ui_manager.h"
#include "update/ui_message_box.h"
#include "update/ui_updating.h"

namespace kv {

// Without a resource manager no shower is installed, so one must exist before this object is made.
BootPanels::BootPanels() {
    auto* resources = ResourceManager::Current();
    if (!resources) return;
    // While the manifest and the script code load, the progress panel shows a full bar.
    resources->SetUpdatePanelShower([](std::function<void()> next) {
        UIManager::Show<UIUpdating>(
            [next] {
                // Looked up again because the panel may be gone by now; next runs either way, so
                // loading goes on.
                if (auto* panel = UIManager::Get<UIUpdating>()) panel->SetMax(1, true, CSLanguage::TIP_ISLOADING);
                next();
            },
            // The scripts can start without the panel; the reason is in the log already.
            [next](const std::string&) { next(); });
    });
}

void BootPanels::ResourceInit(Ready ready, Failed failed) {
    auto* resources = ResourceManager::Current();
    // Reported through failed at once, before this call returns.
    if (!resources) {
        failed("no bundle manager to load the bundle manifest");
        return;
    }
    resources->InitABManifestWithoutLuaCode(std::move(ready), std::move(failed));
}

void BootPanels::ShowUpdating(Ready shown, Failed failed) {
    // Read before Show, since afterwards the panel may exist and a repeated showing could not be
    // told from the first.
    const bool first = !HasUpdating();
    UIManager::Show<UIUpdating>(
        [first, shown = std::move(shown)] {
            if (first) log::Info("update panel shown");  // where a start-up stands, for whoever reads the log
            if (shown) shown();
        },
        std::move(failed));
}

bool BootPanels::HasUpdating() const { return UIManager::Get<UIUpdating>() != nullptr; }

void BootPanels::SetMax(int value, bool defaultmax, std::string_view prompt) {
    if (auto* panel = UIManager::Get<UIUpdating>()) panel->SetMax(value, defaultmax, prompt);
}

void BootPanels::SetProgress(int value, std::string_view prompt) {
    if (auto* panel = UIManager::Get<UIUpdating>()) panel->SetProgress(value, prompt);
}

void BootPanels::ShowMessageBox(Ready shown, Failed failed) {
    UIManager::Show<UIMessageBox>(std::move(shown), std::move(failed));
}

void BootPanels::RegisterMessageBoxCallback(std::function<void(int)> result) {
    // Without an open box the callback is dropped, so register it once ShowMessageBox has reported
    // shown.
    if (auto* box = UIManager::Get<UIMessageBox>()) box->registerCallback(std::move(result));
}

void BootPanels::SetMessageBoxContent(std::string_view content, std::string_view title, std::string_view okay,
                                      std::optional<std::string_view> cancel) {
    if (auto* box = UIManager::Get<UIMessageBox>()) box->setContent(content, title, okay, cancel);
}

void BootPanels::CloseMessageBox() { UIManager::Close<UIMessageBox>(); }

}  // namespace kv
