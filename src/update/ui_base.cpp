/*
 * Loads a panel's prefab on demand and keeps the one object made from it. Load queues its callers
 * while a single request runs; when the object arrives, Place hangs it into the interface and runs
 * OnLoaded, and Answer then tells the queued callers of success or failure. Close destroys the
 * object, so a later Load starts afresh.
 */
#include "update/ui_base.h"

#include "assets/asset_manager.h"
#include "assets/interface_root.h"
#include "base/error.h"
#include "base/log.h"
#include "engine/core/transform.h"
#include "engine/gui/rect_transform.h"
#include "framework/core/facade.h"

#include <utility>

namespace kv {

UIBase::UIBase(std::string uiBundle, std::string uiAssetName)
    : uiBundle(std::move(uiBundle)), uiAssetName(std::move(uiAssetName)) {}

UIBase::~UIBase() = default;

void UIBase::Close() {
    if (auto* object = m_gameObject.get()) object->Destroy();
    m_gameObject.reset();
}

void UIBase::Load(Callback callback, Failed failed) {
    if (m_gameObject) {
        if (callback) callback();
        return;
    }
    m_waiting.push_back({std::move(callback), std::move(failed)});
    // A request is already under way; its answer will serve this caller too.
    if (m_loading) return;
    auto* assets = AppFacade::Instance().GetManager<AssetManager>(AssetManager::kManagerName);
    if (!assets) {
        Answer("no asset manager to load the panel " + uiAssetName + " from");
        return;
    }
    m_loading = true;
    // The panel may be gone before the prefab arrives, and the object is then destroyed.
    // shared_from_this requires the panel to be owned by a shared_ptr.
    std::weak_ptr<UIBase> self = shared_from_this();
    assets->LoadPrefab(uiBundle, uiAssetName, [self](engine::SceneObject* object, std::string_view message) {
        auto panel = self.lock();
        if (!panel) {
            if (object) object->Destroy();
            return;
        }
        panel->m_loading = false;
        if (!object) {
            panel->Answer(fmt::format("the panel {} of the bundle {} cannot be loaded: {}", panel->uiAssetName,
                                      panel->uiBundle, message));
            return;
        }
        panel->Place(*object);
        panel->Answer("");
    });
}

void UIBase::Place(engine::SceneObject& object) {
    m_gameObject = object;
    // Under the top layer of the interface root; at the scene's top when there is none.
    object.transform().SetParent(InterfaceRoot::Instance().UITopRoot(), false);
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&object.transform())) rect->SetAnchoredPosition({0, 0});
    object.transform().SetAsLastSibling();
    try {
        OnLoaded();
    } catch (const std::exception& e) {
        // A template without the children the panel needs cannot be used.
        log::Error("{}: {}", uiAssetName, e.what());
        Close();
    }
}

void UIBase::Answer(std::string why) {
    // Place closes the panel when OnLoaded throws, so an empty reason without an object still
    // means failure.
    if (why.empty() && !m_gameObject) why = "the panel " + uiAssetName + " lacks a child it needs";
    if (!why.empty()) log::Warning("{}", why);
    // The queue is emptied first, so a callback that calls Load again does not change the list
    // being walked.
    auto waiting = std::exchange(m_waiting, {});
    for (auto& caller : waiting) {
        if (why.empty()) {
            if (caller.callback) caller.callback();
        } else if (caller.failed) {
            caller.failed(why);
        }
    }
}

engine::SceneObject& UIBase::Child(std::string_view path) const {
    auto* found = m_gameObject ? m_gameObject->transform().Find(path) : nullptr;
    if (!found) throw Error(fmt::format("the panel {} has no child {}", uiAssetName, path));
    return found->sceneObject();
}

}  // namespace kv
