#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

/// What the update operation asks of the boot panels: the progress panel and the two-button message box, and the
/// bundle manifest that both are loaded from. Calls that load something report on the main thread, later or at
/// once: `ready` when it is on screen, or `failed` with the reason when it can never be.
class UpdatePanels {
public:
    using Ready = std::function<void()>;
    using Failed = std::function<void(const std::string& why)>;

    virtual ~UpdatePanels() = default;

    /// Makes sure the bundle manifest is held, so that the panels can be loaded.
    virtual void ResourceInit(Ready ready, Failed failed) = 0;

    virtual void ShowUpdating(Ready shown, Failed failed) = 0;
    /// Whether the progress panel is registered.
    virtual bool HasUpdating() const = 0;
    virtual void SetMax(int value, bool defaultmax, std::string_view prompt) = 0;
    virtual void SetProgress(int value, std::string_view prompt) = 0;

    virtual void ShowMessageBox(Ready shown, Failed failed) = 0;
    /// The box reports 0 for its okay button, 1 for its cancel and close buttons; a later call replaces it.
    virtual void RegisterMessageBoxCallback(std::function<void(int)> result) = 0;
    /// Without a cancel text the box shows the okay button alone.
    virtual void SetMessageBoxContent(std::string_view content, std::string_view title, std::string_view okay,
                                      std::optional<std::string_view> cancel) = 0;
    /// Closes the box and forgets it; the next show makes a fresh one.
    virtual void CloseMessageBox() = 0;
};

/// What the update operation calls back on the game manager, which owns it and runs its routines.
class UpdateGameManager {
public:
    virtual ~UpdateGameManager() = default;

    /// Hands over to the resource road: the first-start copy or the comparison.
    virtual void StartRun() = 0;
    /// Runs the version check again.
    virtual void ReloadURL() = 0;
    /// The resources are current: save the version record and start the scripts.
    virtual void OnResourceInited() = 0;
    /// The user chose to leave.
    virtual void Quit() = 0;
    /// The bundle manifest or a boot panel cannot be loaded at all, so start-up cannot go on; why says what.
    virtual void BootFailed(const std::string& why) = 0;
};

}  // namespace kv
