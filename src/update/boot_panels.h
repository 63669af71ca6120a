#pragma once

#include "update/update_host.h"

namespace kv {

/// The update operation's boot panels: the progress panel and the message box of the registry UIManager, and the
/// bundle manager's manifest that both load from. Made once the bundle manager is registered; it also hands the
/// bundle manager the progress panel it shows while the script code loads.
class BootPanels final : public UpdatePanels {
public:
    BootPanels();

    void ResourceInit(Ready ready, Failed failed) override;
    void ShowUpdating(Ready shown, Failed failed) override;
    bool HasUpdating() const override;
    void SetMax(int value, bool defaultmax, std::string_view prompt) override;
    void SetProgress(int value, std::string_view prompt) override;
    void ShowMessageBox(Ready shown, Failed failed) override;
    void RegisterMessageBoxCallback(std::function<void(int)> result) override;
    void SetMessageBoxContent(std::string_view content, std::string_view title, std::string_view okay,
                              std::optional<std::string_view> cancel) override;
    void CloseMessageBox() override;
};

}  // namespace kv
