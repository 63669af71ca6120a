/*
 * Turns a frame's touches or mouse state into events on the objects under each pointer. Process
 * first lets the selected object take its update, then refreshes each pointer's record with
 * position, delta and raycast hit, and runs the press, hover and drag steps on it. The records
 * outlive the frame, because a release, click or drag is judged against the press stored earlier.
 * A finger's record goes when the finger lifts, while the mouse keeps one record per button.
 */
#include "engine/gui/input_module.h"

#include "engine/core/engine.h"
#include "engine/gui/event_handlers.h"
#include "engine/gui/event_system.h"
#include "engine/gui/gui_system.h"

#include <algorithm>
#include <cmath>

namespace kv::engine {

namespace {
constexpr double kDoubleClickSeconds = 0.3;

bool ShouldStartDrag(Vector2 pressed, Vector2 current, float threshold, bool useThreshold) {
    if (!useThreshold) return true;
    const Vector2 moved = pressed - current;
    // Squared lengths are compared, which needs no square root: a move of (6, 8) gives 100 and
    // just reaches a threshold of 10.
    return moved.x * moved.x + moved.y * moved.y >= threshold * threshold;
}
}  // namespace

EventSystem* BaseInputModule::eventSystem() const { return sceneObject().GetComponent<EventSystem>(); }

PointerEventData* PointerInputModule::GetPointerData(int pointerId) const {
    for (auto& data : m_pointers)
        if (data->pointerId == pointerId) return data.get();
    return nullptr;
}

PointerEventData& PointerInputModule::FindOrCreate(int pointerId, bool& created) {
    created = false;
    if (auto* known = GetPointerData(pointerId)) return *known;
    created = true;
    // Each record has its own allocation, so references to it stay valid when the vector grows.
    // Process relies on this when it keeps the left button's record while creating the others.
    m_pointers.push_back(std::make_unique<PointerEventData>());
    m_pointers.back()->pointerId = pointerId;
    return *m_pointers.back();
}

void PointerInputModule::RemovePointerData(int pointerId) {
    std::erase_if(m_pointers, [pointerId](const auto& data) { return data->pointerId == pointerId; });
}

bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
    auto* data = GetPointerData(pointerId);
    return data && data->pointerEnter;
}

void PointerInputModule::RaycastInto(PointerEventData& data) {
    auto* events = eventSystem();
    m_raycasts.clear();
    if (events) events->RaycastAll(data, m_raycasts);
    // The first hit counts as the object under the pointer; with no hit or no event system the
    // result is reset, so no old target lingers.
    data.pointerCurrentRaycast = m_raycasts.empty() ? RaycastResult{} : m_raycasts.front();
}

void PointerInputModule::DeselectIfSelectionChanged(SceneObject* current) {
    auto* events = eventSystem();
    if (!events) return;
    // Runs before the pointer down event, so the old selection is already cleared when the pressed
    // object's handler may set a new one.
    if (execute_events::GetEventHandler<ISelectHandler>(current) != events->currentSelectedGameObject())
        events->SetSelectedGameObject(nullptr);
}

void PointerInputModule::SendUpdateEventToSelectedObject() {
    auto* events = eventSystem();
    if (!events || !events->currentSelectedGameObject()) return;
    BaseEventData data;
    execute_events::Execute(events->currentSelectedGameObject(), data, &IUpdateSelectedHandler::OnUpdateSelected);
}

void PointerInputModule::ProcessPress(PointerEventData& data, bool pressed, bool released) {
    SceneObject* current = data.pointerCurrentRaycast.gameObject.get();
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = Vector2(0);
        data.dragging = false;
        // Set again on each press, before the handlers run, so that a handler of the potential
        // drag event can turn the threshold off for this press alone.
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        DeselectIfSelectionChanged(current);

        SceneObject* pressedObject =
            execute_events::ExecuteHierarchy(current, data, &IPointerDownHandler::OnPointerDown);
        // An object that handles clicks but not pointer down still has to be remembered, or the
        // release would have nothing to compare with.
        if (!pressedObject) pressedObject = execute_events::GetEventHandler<IPointerClickHandler>(current);
        const double now = Engine::Current().time().unscaledTime();
        // Time is measured from press to press: presses on one object at 1.0, 1.2 and 1.4 seconds
        // count 1, 2 and 3, and one at 2.0 starts again at 1. lastPress is kept on release for
        // this test.
        if (pressedObject && pressedObject == data.lastPress.get() && now - data.clickTime < kDoubleClickSeconds)
            ++data.clickCount;
        else
            data.clickCount = 1;
        data.clickTime = now;
        data.pointerPress = pressedObject;
        data.lastPress = pressedObject;
        data.rawPointerPress = current;

        data.pointerDrag = execute_events::GetEventHandler<IDragHandler>(current);
        if (data.pointerDrag)
            execute_events::Execute(data.pointerDrag.get(), data,
                                    &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
    if (released) {
        // Pointer up goes to the object that took the press, wherever the pointer is now. A click
        // also needs that object to be the click handler found under the pointer at release.
        execute_events::Execute(data.pointerPress.get(), data, &IPointerUpHandler::OnPointerUp);
        SceneObject* clickHandler = execute_events::GetEventHandler<IPointerClickHandler>(current);
        if (data.pointerPress && data.pointerPress.get() == clickHandler && data.eligibleForClick)
            execute_events::Execute(data.pointerPress.get(), data, &IPointerClickHandler::OnPointerClick);
        else if (data.pointerDrag && data.dragging)
            execute_events::ExecuteHierarchy(current, data, &IDropHandler::OnDrop);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
        if (data.pointerDrag && data.dragging)
            execute_events::Execute(data.pointerDrag.get(), data, &IEndDragHandler::OnEndDrag);
        data.dragging = false;
        data.pointerDrag = nullptr;
    }
}

void PointerInputModule::ProcessMove(PointerEventData& data) {
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.get());
}

void PointerInputModule::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag) return;
    auto* events = eventSystem();
    const float threshold = events ? static_cast<float>(events->pixelDragThreshold()) : 10.0f;
    if (!data.dragging && ShouldStartDrag(data.pressPosition, data.position, threshold, data.useDragThreshold)) {
        // The frame that passes the threshold sends the begin event and then, further down, the
        // first drag event too.
        execute_events::Execute(data.pointerDrag.get(), data, &IBeginDragHandler::OnBeginDrag);
        data.dragging = true;
    }
    if (!data.dragging) return;
    // A drag taken by another object than the press cancels the press: no click follows.
    if (data.pointerPress != data.pointerDrag) {
        execute_events::Execute(data.pointerPress.get(), data, &IPointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    execute_events::Execute(data.pointerDrag.get(), data, &IDragHandler::OnDrag);
}

void PointerInputModule::ProcessScroll(PointerEventData& data) {
    if (!data.IsScrolling()) return;
    execute_events::ExecuteHierarchy(data.pointerCurrentRaycast.gameObject.get(), data, &IScrollHandler::OnScroll);
}

namespace {
// The nearest object that is an ancestor of (or is) both, or null.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* x = &a->transform(); x; x = x->parent())
        for (Transform* y = &b->transform(); y; y = y->parent())
            if (x == y) return &x->sceneObject();
    return nullptr;
}
}  // namespace

void PointerInputModule::HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newEnter) {
    if (!newEnter || !data.pointerEnter) {
        // Walks a copy, since a handler may change the list while the events go out.
        auto hovered = data.hovered;
        for (auto& object : hovered) execute_events::Execute(object.get(), data, &IPointerExitHandler::OnPointerExit);
        data.hovered.clear();
        if (!newEnter) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    // Still over the same object: no hover events.
    if (data.pointerEnter.get() == newEnter && newEnter) return;
    SceneObject* common = CommonRoot(data.pointerEnter.get(), newEnter);
    if (auto* old = data.pointerEnter.get()) {
        // Only the part of the hierarchy that changed is told. Moving from Panel/Button/Icon to
        // Panel/Label sends exit to Icon and Button and enter to Label, while Panel hears nothing.
        // Without a common ancestor the walk goes up to the root.
        for (Transform* at = &old->transform(); at && &at->sceneObject() != common; at = at->parent()) {
            execute_events::Execute(&at->sceneObject(), data, &IPointerExitHandler::OnPointerExit);
            std::erase(data.hovered, Ref<SceneObject>(&at->sceneObject()));
        }
    }
    data.pointerEnter = newEnter;
    for (Transform* at = &newEnter->transform(); at && &at->sceneObject() != common; at = at->parent()) {
        execute_events::Execute(&at->sceneObject(), data, &IPointerEnterHandler::OnPointerEnter);
        data.hovered.emplace_back(&at->sceneObject());
    }
}

void PointerInputModule::ProcessTouches(const std::vector<PointerInput::Touch>& touches) {
    using Phase = PointerInput::TouchPhase;
    for (const auto& touch : touches) {
        bool created = false;
        PointerEventData& data = FindOrCreate(touch.fingerId, created);
        data.Reset();
        const bool pressed = touch.phase == Phase::Began;
        const bool released = touch.phase == Phase::Ended || touch.phase == Phase::Canceled;
        // Must come before the position is overwritten, as it is the step from the stored one:
        // from x 100 to 120 gives 20. A new finger has no earlier position, so it starts at zero.
        data.delta = created || pressed ? Vector2(0) : touch.position - data.position;
        data.position = touch.position;
        data.button = PointerEventData::InputButton::Left;
        data.scrollDelta = Vector2(0);
        RaycastInto(data);
        // A finger arrives and presses in the same frame; entering first gives the object its
        // enter event before its pointer down.
        if (pressed) HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.get());
        ProcessPress(data, pressed, released);
        if (released) {
            HandlePointerExitAndEnter(data, nullptr);
            // Destroys the record that data refers to, so nothing below may run for this finger.
            RemovePointerData(touch.fingerId);
            continue;
        }
        ProcessMove(data);
        ProcessDrag(data);
    }
}

void StandaloneInputModule::Process() {
    // Comes before the pointer work, so the frame's typing goes to the object selected until now,
    // even if a press in this frame moves the selection.
    SendUpdateEventToSelectedObject();
    const PointerInput& input = GuiSystem::Current().pointerInput();
    if (!input.touches.empty()) {
        ProcessTouches(input.touches);
        return;
    }
    if (!input.mousePresent) return;
    // The first frame with a mouse has no earlier position to compare with, so it reports no
    // movement.
    const Vector2 delta = m_mouseSeen ? input.mousePosition - m_lastMousePosition : Vector2(0);
    m_mouseSeen = true;
    m_lastMousePosition = input.mousePosition;
    const int ids[3] = {kMouseLeftId, kMouseRightId, kMouseMiddleId};
    const PointerEventData::InputButton buttons[3] = {PointerEventData::InputButton::Left,
                                                      PointerEventData::InputButton::Right,
                                                      PointerEventData::InputButton::Middle};
    PointerEventData* left = nullptr;
    for (int b = 0; b < 3; ++b) {
        bool created = false;
        PointerEventData& data = FindOrCreate(ids[b], created);
        data.Reset();
        data.delta = delta;
        data.position = input.mousePosition;
        data.button = buttons[b];
        data.scrollDelta = b == 0 ? input.mouseScrollDelta : Vector2(0);
        // The buttons share one position, so one raycast serves all three. The left button must be
        // handled first, as the others copy its hit.
        if (b == 0) {
            RaycastInto(data);
            left = &data;
        } else {
            data.pointerCurrentRaycast = left->pointerCurrentRaycast;
        }
        const bool held = input.mouseButtons[b];
        // Pressed and released between two frames: a whole click in this one.
        const bool clicked = !held && !m_lastButtons[b] && input.mouseButtonsPressed[b];
        // With a whole click both flags are true, and ProcessPress handles the press and then the
        // release in one call. A button that stays held gives neither.
        const bool pressed = (held && !m_lastButtons[b]) || clicked;
        const bool released = (!held && m_lastButtons[b]) || clicked;
        m_lastButtons[b] = held;
        ProcessPress(data, pressed, released);
        // Hover and wheel belong to the mouse, not to a button, so they go through the left record
        // alone and are not sent three times.
        if (b == 0) ProcessMove(data);
        ProcessDrag(data);
        if (b == 0) ProcessScroll(data);
    }
}

void TouchInputModule::Process() {
    SendUpdateEventToSelectedObject();
    ProcessTouches(GuiSystem::Current().pointerInput().touches);
}

}  // namespace kv::engine
