/*
 * Finds what lies under a pointer, drives the input module each frame and tracks the selected
 * object. Raycasters and event systems enter themselves in lists held by the GuiSystem when
 * enabled and leave them when disabled; those lists are the state they share. Each frame the event
 * system last in its list brings the canvases up to date and then hands control to its input
 * module. RaycastAll gathers hits from the active raycasters and sorts them, topmost first.
 */
#include "engine/gui/event_system.h"

#include "base/log.h"
#include "engine/core/engine.h"
#include "engine/gui/canvas.h"
#include "engine/gui/event_handlers.h"
#include "engine/gui/graphic.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/input_module.h"
#include "engine/gui/rect_transform.h"

#include <algorithm>

namespace kv::engine {

void execute_events::LogHandlerFailure(const Component& component, const char* what) {
    log::Error("interface event handler of {} failed: {}", component.name(), what);
}

// --- raycasters ---

void BaseRaycaster::OnEnable() {
    auto& list = GuiSystem::Current().raycasters();
    // Enabling again adds no second entry, which would report each hit twice.
    if (std::find(list.begin(), list.end(), Ref<BaseRaycaster>(this)) == list.end()) list.emplace_back(this);
}

void BaseRaycaster::OnDisable() {
    // The service may already be gone, and then there is no list to leave. Entries whose raycaster
    // has died are dropped on the way.
    if (auto* system = Engine::Current().FindService<GuiSystem>())
        std::erase_if(system->raycasters(),
                      [this](const Ref<BaseRaycaster>& known) { return !known || known.get() == this; });
}

Canvas* GraphicRaycaster::canvas() const { return sceneObject().GetComponent<Canvas>(); }

int GraphicRaycaster::sortOrderPriority() const {
    auto* own = canvas();
    return own ? own->sortingOrder() : 0;
}

int GraphicRaycaster::renderOrderPriority() const {
    auto* own = canvas();
    return own ? own->drawOrder() : 0;
}

// Appends to the results without clearing them, so several raycasters can fill one list.
void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    auto* own = canvas();
    if (!own || !own->IsActiveAndEnabled()) return;
    own->Rebuild();  // the drawn list must not hold graphics that went away since the last drawing
    const auto& drawn = own->drawnGraphics();
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {  // topmost first
        Graphic* graphic = *it;
        if (!graphic->raycastTarget() || graphic->depth() < 0 || !graphic->IsActiveAndEnabled()) continue;
        auto* rect = graphic->rectTransform();
        if (!rect || !rect_utility::RectangleContainsScreenPoint(*rect, data.position)) continue;
        // A graphic turned by 60 degrees about the y axis has a dot product of 0.5 and is hit;
        // edge-on gives 0 and from behind -1, and both are skipped.
        if (ignoreReversedGraphics && glm::dot(graphic->transform().forward(), Vector3(0, 0, 1)) <= 0) continue;
        // The graphic has the last word, after the cheaper tests have passed.
        if (!graphic->Raycast(data.position)) continue;
        RaycastResult hit;
        hit.gameObject = &graphic->sceneObject();
        hit.module = this;
        hit.distance = 0;
        // Numbers the hits across all raycasters of one pass, which gives the sort its final
        // tie-breaker.
        hit.index = static_cast<int>(results.size());
        hit.depth = graphic->depth();
        hit.sortingOrder = own->sortingOrder();
        hit.drawOrder = own->drawOrder();
        hit.screenPosition = data.position;
        results.push_back(hit);
    }
}

// --- event system ---

EventSystem* EventSystem::current() {
    if (!Engine::Running()) return nullptr;
    auto* system = Engine::Current().FindService<GuiSystem>();
    if (!system) return nullptr;
    auto& list = system->eventSystems();
    // Dead entries go first, so that the last one left is a live event system.
    std::erase_if(list, [](const Ref<EventSystem>& known) { return !known; });
    return list.empty() ? nullptr : list.back().get();
}

void EventSystem::OnEnable() {
    auto& list = GuiSystem::Current().eventSystems();
    // Taking the old entry out before appending moves a re-enabled system to the end, which makes
    // it the current one.
    std::erase_if(list, [this](const Ref<EventSystem>& known) { return !known || known.get() == this; });
    list.emplace_back(this);
}

void EventSystem::OnDisable() {
    if (auto* system = Engine::Current().FindService<GuiSystem>())
        std::erase_if(system->eventSystems(),
                      [this](const Ref<EventSystem>& known) { return !known || known.get() == this; });
}

BaseInputModule* EventSystem::currentInputModule() const {
    // With several active modules on the object, the first in component order wins.
    for (auto& component : sceneObject().components())
        if (auto* module = dynamic_cast<BaseInputModule*>(component.get()); module && module->IsActiveAndEnabled())
            return module;
    return nullptr;
}

void EventSystem::OnUpdate() {
    // Other enabled event systems stay idle, so the same input is not processed twice.
    if (current() != this) return;
    auto* module = currentInputModule();
    if (!module) return;
    // Hits are tested against what was last laid out; bring changes of this frame in first.
    GuiSystem::Current().ForceUpdateCanvases();
    module->Process();
}

// Null clears the selection: Execute does nothing for a null target, so only the deselect event
// goes out.
void EventSystem::SetSelectedGameObject(SceneObject* selected) {
    if (m_selecting) return;  // a select handler that selects again is ignored
    if (selected == m_selected.get()) return;
    m_selecting = true;
    // Both events share this data, so a mark left by a deselect handler is still set for the
    // select handlers.
    BaseEventData data;
    execute_events::Execute(m_selected.get(), data, &IDeselectHandler::OnDeselect);
    // Changes between the two events: deselect handlers still see the old object as selected,
    // select handlers see the new one.
    m_selected = selected;
    execute_events::Execute(selected, data, &ISelectHandler::OnSelect);
    // Reached even when a handler throws a std::exception, since Execute catches and logs it.
    m_selecting = false;
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    results.clear();
    auto& list = GuiSystem::Current().raycasters();
    std::erase_if(list, [](const Ref<BaseRaycaster>& known) { return !known; });
    for (auto& raycaster : list)
        if (raycaster->IsActiveAndEnabled()) raycaster->Raycast(data, results);
    // Hits of different raycasters compare by canvas first: an open drop-down list at 30001 comes
    // before its blocker at 30000, whatever their depths. Within one canvas, or when canvases tie,
    // the greater depth wins, then the shorter distance, then the earlier hit.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.module != b.module) {
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
            if (a.drawOrder != b.drawOrder) return a.drawOrder > b.drawOrder;
        }
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.index < b.index;
    });
}

// False as well when no input module is active.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto* module = currentInputModule();
    return module && module->IsPointerOverGameObject(pointerId);
}

}  // namespace kv::engine
