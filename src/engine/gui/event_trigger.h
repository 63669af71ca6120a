#pragma once

#include "engine/gui/event_handlers.h"
#include "engine/gui/ui_behaviour.h"
#include "engine/gui/ui_event.h"

#include <vector>

namespace kv::engine {

/// Kinds of event an event trigger can call back on.
enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    Drag,
    Drop,
    Scroll,
    UpdateSelected,
    Select,
    Deselect,
    Move,  // navigation; the event system sends none
    InitializePotentialDrag,
    BeginDrag,
    EndDrag,
    Submit,
    Cancel,
};

/// Receives every interface event on its object and calls the callbacks registered for its kind. Each handler is
/// virtual, so a derived component can take over single events and leave the rest to the callbacks.
class EventTrigger : public UiBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
public:
    /// The callbacks of one kind of event; they get the event's data (pointer events: a PointerEventData).
    UIEvent<BaseEventData&>& On(EventTriggerType type);
    void Clear() { m_entries.clear(); }

    void OnPointerEnter(PointerEventData& data) override { Execute(EventTriggerType::PointerEnter, data); }
    void OnPointerExit(PointerEventData& data) override { Execute(EventTriggerType::PointerExit, data); }
    void OnPointerDown(PointerEventData& data) override { Execute(EventTriggerType::PointerDown, data); }
    void OnPointerUp(PointerEventData& data) override { Execute(EventTriggerType::PointerUp, data); }
    void OnPointerClick(PointerEventData& data) override { Execute(EventTriggerType::PointerClick, data); }
    void OnInitializePotentialDrag(PointerEventData& data) override {
        Execute(EventTriggerType::InitializePotentialDrag, data);
    }
    void OnBeginDrag(PointerEventData& data) override { Execute(EventTriggerType::BeginDrag, data); }
    void OnDrag(PointerEventData& data) override { Execute(EventTriggerType::Drag, data); }
    void OnEndDrag(PointerEventData& data) override { Execute(EventTriggerType::EndDrag, data); }
    void OnDrop(PointerEventData& data) override { Execute(EventTriggerType::Drop, data); }
    void OnScroll(PointerEventData& data) override { Execute(EventTriggerType::Scroll, data); }
    void OnUpdateSelected(BaseEventData& data) override { Execute(EventTriggerType::UpdateSelected, data); }
    void OnSelect(BaseEventData& data) override { Execute(EventTriggerType::Select, data); }
    void OnDeselect(BaseEventData& data) override { Execute(EventTriggerType::Deselect, data); }
    void OnSubmit(BaseEventData& data) override { Execute(EventTriggerType::Submit, data); }
    void OnCancel(BaseEventData& data) override { Execute(EventTriggerType::Cancel, data); }

private:
    void Execute(EventTriggerType type, BaseEventData& data);

    struct Entry {
        EventTriggerType type;
        UIEvent<BaseEventData&> callbacks;
    };
    std::vector<Entry> m_entries;
};

}  // namespace kv::engine
