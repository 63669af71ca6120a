#pragma once

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/gui/event_data.h"
#include "engine/gui/ui_behaviour.h"

#include <vector>

namespace kv::engine {

class BaseInputModule;
class Canvas;

/// Finds the objects under a pointer for the event system; each canvas that takes pointer events has one.
class BaseRaycaster : public UiBehaviour {
public:
    virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) = 0;
    /// Raycasters sort by these first, higher first: their canvas's sorting order and drawing order.
    virtual int sortOrderPriority() const { return 0; }
    virtual int renderOrderPriority() const { return 0; }

    void OnEnable() override;
    void OnDisable() override;
};

/// Hits the graphics that the canvas on its object draws: those with raycasting on, under the point, not
/// clipped away by a mask, and (unless told otherwise) facing the screen. The topmost comes first.
class GraphicRaycaster final : public BaseRaycaster {
public:
    static void Describe(ComponentTypeBuilder<GraphicRaycaster>& type) {
        type.Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
    }

    bool ignoreReversedGraphics = true;

    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;

private:
    Canvas* canvas() const;
};

/// Sends pointer and selection events to the interface: its input module turns the frame's pointer input into
/// events each frame, and it keeps the selected object. The most recently enabled one is current.
class EventSystem final : public UiBehaviour {
public:
    static void Describe(ComponentTypeBuilder<EventSystem>& type) {
        type.Field("pixelDragThreshold", &EventSystem::m_pixelDragThreshold);
    }

    /// The current event system, or null.
    static EventSystem* current();

    int pixelDragThreshold() const { return m_pixelDragThreshold; }
    void SetPixelDragThreshold(int pixels) { m_pixelDragThreshold = pixels; }
    BaseInputModule* currentInputModule() const;

    SceneObject* currentSelectedGameObject() const { return m_selected.get(); }
    /// Selects an object: the old selection gets its deselect event, the new one its select event.
    void SetSelectedGameObject(SceneObject* selected);
    bool alreadySelecting() const { return m_selecting; }

    /// Every hit under the pointer, the topmost first.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
    /// Whether the pointer (the mouse's left button by default, else a finger id) is over an interface object.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    Ref<SceneObject> m_selected;
    int m_pixelDragThreshold = 10;
    bool m_selecting = false;
};

}  // namespace kv::engine
