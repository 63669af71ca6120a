#pragma once

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kv {

/// The base of the boot panels: a panel template loaded once from its interface bundle, placed on the top layer
/// of the interface root, and kept until it is closed. A panel is owned by the registry (UIManager); a load that
/// answers after its panel went away does nothing. Main thread only.
class UIBase : public std::enable_shared_from_this<UIBase> {
public:
    using Callback = std::function<void()>;
    using Failed = std::function<void(const std::string& why)>;

    UIBase(std::string uiBundle, std::string uiAssetName);
    UIBase(const UIBase&) = delete;
    virtual ~UIBase();

    /// Puts the panel on screen and then runs the callback; a panel that cannot be loaded reports why instead.
    virtual void Show(Callback callback, Failed failed = {}) = 0;
    /// Destroys the panel's scene object, when it has one.
    virtual void Close();

    /// Loads and places the panel once. A call while the first load is still pending waits for that load.
    void Load(Callback callback, Failed failed = {});

    /// The panel's scene object; null until it is loaded and again after Close.
    engine::SceneObject* gameObject() const { return m_gameObject.get(); }
    const std::string uiBundle;
    const std::string uiAssetName;

protected:
    /// Binds the panel's controls; runs once for each freshly loaded scene object.
    virtual void OnLoaded() = 0;
    /// A child of the panel by its path; raises kv::Error when the template lacks it.
    engine::SceneObject& Child(std::string_view path) const;

private:
    struct Waiting {
        Callback callback;
        Failed failed;
    };
    void Place(engine::SceneObject& object);
    /// Answers every waiting caller: loaded when why is empty, else failed with why.
    void Answer(std::string why);

    engine::Ref<engine::SceneObject> m_gameObject;
    std::vector<Waiting> m_waiting;  // callers of a load in progress
    bool m_loading = false;
};

}  // namespace kv
