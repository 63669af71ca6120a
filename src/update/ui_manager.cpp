#include "update/ui_manager.h"

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/gui/event_system.h"
#include "engine/gui/input_module.h"

namespace kv {
namespace {

/// The registry's state in the running engine.
struct BootPanelRegistry {
    std::optional<std::map<std::string, std::shared_ptr<UIBase>, std::less<>>> m_allUI;  // none before a Show
    engine::Ref<engine::Component> uiCamera;
    engine::Ref<engine::Component> UIRootCanvas;
    bool isTouchOnUI = false;
};

BootPanelRegistry& Registry() { return engine::Engine::Current().Service<BootPanelRegistry>(); }

}  // namespace

std::map<std::string, std::shared_ptr<UIBase>, std::less<>>& UIManager::Panels() {
    auto& registry = Registry();
    if (!registry.m_allUI) registry.m_allUI.emplace();
    return *registry.m_allUI;
}

UIBase* UIManager::Find(std::string_view typeName) {
    auto& all = Registry().m_allUI;
    if (!all) return nullptr;
    auto found = all->find(typeName);
    return found == all->end() ? nullptr : found->second.get();
}

void UIManager::CloseByName(std::string_view typeName) {
    auto& all = Registry().m_allUI;
    if (!all) return;
    auto found = all->find(typeName);
    if (found == all->end()) return;
    auto panel = found->second;
    all->erase(found);
    panel->Close();
}

void UIManager::Clean() { Registry().m_allUI.reset(); }

void UIManager::OnUpdate() {
    auto* events = engine::EventSystem::current();
    if (!events) return;
    auto& registry = Registry();
    const auto& input = engine::Engine::Current().input();
    if (input.touchCount() > 0) {
        const auto& touch = input.GetTouch(0);
        if (touch.phase == engine::TouchPhase::Began)
            registry.isTouchOnUI = events->IsPointerOverGameObject(touch.fingerId);
        return;
    }
    // On a desktop the mouse is the pointer: a press of its primary button counts as a touch that begins, and the
    // flag describes it until the button is released. On a phone the mouse is a finger and makes touches itself.
    if (!input.mouseIsFinger()) {
        if (input.GetMouseButtonDown(0)) {
            registry.isTouchOnUI = events->IsPointerOverGameObject(engine::PointerInputModule::kMouseLeftId);
            return;
        }
        if (input.GetMouseButton(0) || input.GetMouseButtonUp(0)) return;
    }
    registry.isTouchOnUI = false;
}

bool UIManager::IsTouchOnUI() { return Registry().isTouchOnUI; }

engine::Ref<engine::Component>& UIManager::uiCamera() { return Registry().uiCamera; }
engine::Ref<engine::Component>& UIManager::UIRootCanvas() { return Registry().UIRootCanvas; }

}  // namespace kv
