#include "framework/app/boot_panels.h"

#include "assets/asset_bundle_download.h"
#include "assets/resource_manager.h"
#include "base/log.h"

#include <fmt/format.h>

namespace kv {

namespace {

/// Boot panels that report in the engine log what they show: the progress panel's maximum and progress, and the
/// message box's texts. Nothing is drawn, and no one presses the box's buttons, so a box ends the boot where it
/// stands. They need only the bundle manifest, which they load as the real panels do.
class LoggedBootPanels final : public UpdatePanels {
public:
    void ResourceInit(Ready ready, Failed failed) override {
        auto* resources = ResourceManager::Current();
        if (!resources) {
            failed("no bundle manager runs");
            return;
        }
        if (resources->manifest) {
            ready();
            return;
        }
        // The manager reports a manifest that fails only in its log; ask for the bundle first to learn of it.
        resources->bundleDownload().AddLoadAssetbundle("ab", [ready = std::move(ready), failed = std::move(failed)](
                                                                 engine::BundlePtr bundle, std::string_view message) {
            auto* manager = ResourceManager::Current();
            if (!bundle || !manager) {
                failed(fmt::format(
                    "the bundle manifest \"ab\" cannot be loaded from the bundle folder or the package ({})", message));
                return;
            }
            manager->InitABManifestWithoutLuaCode(ready);
        });
    }

    void ShowUpdating(Ready shown, Failed) override {
        if (!m_updating) log::Info("update panel shown");
        m_updating = true;
        shown();
    }
    bool HasUpdating() const override { return m_updating; }
    void SetMax(int value, bool defaultmax, std::string_view prompt) override {
        log::Info("update panel: max {}{} {}", value, defaultmax ? " (default)" : "", prompt);
    }
    void SetProgress(int value, std::string_view prompt) override { log::Info("update panel: {} {}", value, prompt); }

    void ShowMessageBox(Ready shown, Failed) override { shown(); }
    void RegisterMessageBoxCallback(std::function<void(int)> result) override { m_boxResult = std::move(result); }
    void SetMessageBoxContent(std::string_view content, std::string_view title, std::string_view okay,
                              std::optional<std::string_view> cancel) override {
        log::Warning("message box: {} | {} | {} | {}", title, content, okay, cancel.value_or("-"));
    }
    void CloseMessageBox() override { m_boxResult = {}; }

private:
    bool m_updating = false;
    std::function<void(int)> m_boxResult;
};

}  // namespace

std::unique_ptr<UpdatePanels> MakeBootPanels() { return std::make_unique<LoggedBootPanels>(); }

}  // namespace kv
