#pragma once

#include "engine/core/component_type.h"
#include "engine/gui/event_data.h"
#include "engine/gui/pointer_input.h"
#include "engine/gui/ui_behaviour.h"

#include <memory>
#include <vector>

namespace kv::engine {

class EventSystem;

/// Turns the frame's input into interface events; the event system runs the first enabled module on its object.
class BaseInputModule : public UiBehaviour {
public:
    virtual void Process() = 0;
    virtual bool IsPointerOverGameObject(int pointerId) const = 0;

protected:
    EventSystem* eventSystem() const;
};

/// Keeps one event record per pointer and delivers press, release, click, drag and hover events for it.
class PointerInputModule : public BaseInputModule {
public:
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;

    /// The record of a pointer id, or null when that pointer is not known now.
    PointerEventData* GetPointerData(int pointerId = kMouseLeftId) const;
    bool IsPointerOverGameObject(int pointerId) const override;

protected:
    PointerEventData& FindOrCreate(int pointerId, bool& created);
    void RemovePointerData(int pointerId);
    void RaycastInto(PointerEventData& data);
    void ProcessPress(PointerEventData& data, bool pressed, bool released);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void ProcessScroll(PointerEventData& data);
    void ProcessTouches(const std::vector<PointerInput::Touch>& touches);
    void HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newEnter);
    void SendUpdateEventToSelectedObject();
    void DeselectIfSelectionChanged(SceneObject* current);

private:
    std::vector<std::unique_ptr<PointerEventData>> m_pointers;
    std::vector<RaycastResult> m_raycasts;
};

/// The module for mouse and touch: touches when there are any, else the mouse's three buttons and its wheel.
class StandaloneInputModule : public PointerInputModule {
public:
    void Process() override;

private:
    bool m_lastButtons[3] = {false, false, false};
    Vector2 m_lastMousePosition{0};
    bool m_mouseSeen = false;
};

/// The module for touch screens: fingers only.
class TouchInputModule : public PointerInputModule {
public:
    void Process() override;
};

}  // namespace kv::engine
