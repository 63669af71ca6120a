/*
 * Two components that report scroll view activity to scripts. The first keeps one flag per watched
 * child and compares it each late update with an overlap test against stored viewport corners, so
 * the script hears only changes. The second is driven by events: drag handlers set a flag, and the
 * scroll view's change listener passes that flag on with the position.
 */
#include "ui/scroll_listeners.h"

#include "engine/core/scene_object.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/scroll_rect.h"
#include "script/value.h"
#include "ui/script_calls.h"

namespace kv {

using engine::RectTransform;

// Needed before OnStart for the first notices to arrive: flags are recorded even without a
// callback, and children already flagged are not announced again when one is set.
void UIPageEnterExitCallback::Init(script::LuaFunction callback) { funcCallback = std::move(callback); }

void UIPageEnterExitCallback::OnStart() {
    auto* scroll = sceneObject().GetComponent<engine::ScrollRect>();
    if (!scroll || !scroll->viewport() || !scroll->content()) return;
    for (auto* child : scroll->content()->children())
        if (auto* rect = dynamic_cast<RectTransform*>(child); rect && child->sceneObject().activeInHierarchy())
            activeChildren.emplace_back(rect);
    if (activeChildren.empty()) return;
    m_scrollRect = scroll;
    activeChildrenInViewFlag.assign(activeChildren.size(), false);
    viewPortWorldCorners = scroll->viewport()->GetWorldCorners();
    // Brings the layout up to date so that InitialFlags tests the children where they really
    // stand.
    engine::GuiSystem::Current().ForceUpdateCanvases();
    InitialFlags();
    m_inited = true;
}

// Expects all flags to be false, because it stops one child after the first in view and leaves the
// rest untouched. If child 3 is the first in view, children 0 to 4 are tested.
void UIPageEnterExitCallback::InitialFlags() {
    int firstInView = -1;
    for (size_t i = 0; i < activeChildren.size(); ++i) {
        auto* child = activeChildren[i].get();
        activeChildrenInViewFlag[i] =
            child && UIExHelper::isCornersAOverlapCornersB(child->GetWorldCorners(), viewPortWorldCorners);
        if (firstInView < 0 && activeChildrenInViewFlag[i]) firstInView = static_cast<int>(i);
        if (firstInView >= 0 && static_cast<int>(i) == firstInView + 1) break;
    }
    for (size_t i = 0; i < activeChildren.size(); ++i)
        if (activeChildrenInViewFlag[i] && activeChildren[i]) Notify(true, *activeChildren[i]);
}

bool UIPageEnterExitCallback::checkChildInViewAndNotifyChange(int index) {
    // Lets callers pass i - 1 and i + 1 without checking for the ends of the list.
    if (index < 0 || index >= static_cast<int>(activeChildren.size())) return false;
    auto* child = activeChildren[static_cast<size_t>(index)].get();
    if (!child) return false;
    const bool inView = UIExHelper::isCornersAOverlapCornersB(child->GetWorldCorners(), viewPortWorldCorners);
    if (inView != activeChildrenInViewFlag[static_cast<size_t>(index)]) {
        // The flag changes before the script is told, so a failing callback does not cause the
        // same notice again next frame.
        activeChildrenInViewFlag[static_cast<size_t>(index)] = inView;
        Notify(inView, *child);
    }
    return inView;
}

void UIPageEnterExitCallback::Notify(bool inView, RectTransform& child) {
    // Calls through a local handle, as the script may clear or replace funcCallback while it runs.
    if (auto callback = funcCallback)
        CallScriptGuarded(kName, [&] { callback(inView, script::ObjectRef(&child.sceneObject())); });
}

void UIPageEnterExitCallback::OnLateUpdate() {
    if (!m_inited) return;
    bool any = false;
    for (bool flag : activeChildrenInViewFlag) any |= flag;
    if (!any) {
        InitialFlags();
        return;
    }
    // Must not be -1, which is what i - 1 gives for child 0 and would pass for a preceding child
    // in view.
    int before = -999;
    for (int i = 0; i < static_cast<int>(activeChildren.size()); ++i) {
        if (!activeChildrenInViewFlag[static_cast<size_t>(i)]) continue;
        // The second of two adjacent children in view ends the frame's work. With 3 and 4 flagged,
        // 3 tests 2, 3 and 4, then 4 tests only 5.
        if (i - 1 == before) {
            checkChildInViewAndNotifyChange(i + 1);
            return;
        }
        checkChildInViewAndNotifyChange(i - 1);
        const bool wasInView = checkChildInViewAndNotifyChange(i);
        checkChildInViewAndNotifyChange(i + 1);
        if (wasInView) before = i;
    }
}

void UIPageEnterExitCallback::OnDestroy() { funcCallback = {}; }

void ScrollViewListener::Init(script::LuaFunction onChange) {
    if (auto* scroll = sceneObject().GetComponent<engine::ScrollRect>()) {
        m_scrollRect = scroll;
        // The listener captures this component, so OnDestroy has to remove it. It reads the
        // callback at each change, which is why the callback can be stored afterwards.
        m_listener = scroll->onValueChanged().AddListener([this](engine::Vector2 position) {
            if (auto callback = luafuncOnScrollValueChange) callback(isDraging, position);
        });
    }
    luafuncOnScrollValueChange = std::move(onChange);
}

void ScrollViewListener::OnDrag(engine::PointerEventData&) { isDraging = true; }
void ScrollViewListener::OnEndDrag(engine::PointerEventData&) { isDraging = false; }

void ScrollViewListener::OnDestroy() {
    // The scroll view may be gone first, and -1 means that no listener was added.
    if (m_scrollRect && m_listener >= 0) m_scrollRect->onValueChanged().RemoveListener(m_listener);
    luafuncOnScrollValueChange.Release();
    luafuncOnScrollValueChange = {};
}

}  // namespace kv
