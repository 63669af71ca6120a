#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "update/ui_base.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

/// The registry of the boot panels, one panel for each panel class, keyed by the class's full type name. It also
/// keeps whether the latest touch began over an interface element, which the follow camera refreshes each frame and
/// the camera and the virtual joystick read. Its state belongs to the running engine. Main thread only.
class UIManager {
public:
    UIManager() = delete;

    /// Shows the panel of class T, made and registered on first use; the callback runs once it is on screen.
    template <class T>
    static void Show(UIBase::Callback callback, UIBase::Failed failed = {}) {
        auto& entry = Panels()[std::string(T::kTypeName)];
        if (!entry) entry = std::make_shared<T>();
        auto panel = entry;  // held across a callback that may close it
        panel->Show(std::move(callback), std::move(failed));
    }
    /// The registered panel of class T, or null.
    template <class T>
    static T* Get() {
        return dynamic_cast<T*>(Find(T::kTypeName));
    }
    /// Closes the panel of class T and forgets it: the next Show makes a fresh one.
    template <class T>
    static void Close() {
        CloseByName(T::kTypeName);
    }
    /// Empties the registry without closing the panels.
    static void Clean();

    /// Refreshes the touch flag: false without touches; when touch 0 has just begun, whether it is over an
    /// interface element. Where the mouse is the pointer, a press of its primary button counts as touch 0 and
    /// keeps the flag until its release. Without an event system the flag keeps its value.
    static void OnUpdate();
    static bool IsTouchOnUI();

    /// The interface camera and the root canvas, set by whoever builds the interface root.
    static engine::Ref<engine::Component>& uiCamera();
    static engine::Ref<engine::Component>& UIRootCanvas();

private:
    static std::map<std::string, std::shared_ptr<UIBase>, std::less<>>& Panels();
    static UIBase* Find(std::string_view typeName);
    static void CloseByName(std::string_view typeName);
};

}  // namespace kv
