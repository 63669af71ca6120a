#pragma once

#include "engine/core/scene_object.h"
#include "engine/gui/event_data.h"

#include <vector>

namespace kv::engine {

// The events an interface component can handle: a component implements the interface of each event it wants,
// and the event system calls it on the object under the pointer (or the one selected).
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& data) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};
class IUpdateSelectedHandler {
public:
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected(BaseEventData& data) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& data) = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& data) = 0;
};
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit(BaseEventData& data) = 0;
};
class ICancelHandler {
public:
    virtual ~ICancelHandler() = default;
    virtual void OnCancel(BaseEventData& data) = 0;
};

/// Delivering an event to the handlers on an object, or on the nearest ancestor that has one.
namespace execute_events {

void LogHandlerFailure(const Component& component, const char* what);

/// Calls every active handler of the kind on the object; true when there was one. A handler that throws is
/// logged and the others still run.
template <class Handler, class Arg, class Data>
bool Execute(SceneObject* target, Data& data, void (Handler::*method)(Arg&)) {
    if (!target || target->IsDestroying()) return false;
    std::vector<Ref<Component>> handlers;
    for (auto& component : target->components())
        if (dynamic_cast<Handler*>(component.get()) && component->IsActiveAndEnabled() && !component->IsDestroying())
            handlers.emplace_back(component.get());
    for (auto& ref : handlers) {
        auto* component = ref.get();
        if (!component || !component->IsActiveAndEnabled()) continue;
        try {
            (dynamic_cast<Handler*>(component)->*method)(data);
        } catch (const std::exception& e) {
            LogHandlerFailure(*component, e.what());
        }
    }
    return !handlers.empty();
}

template <class Handler>
bool CanHandle(const SceneObject* target) {
    if (!target) return false;
    for (auto& component : target->components())
        if (dynamic_cast<Handler*>(component.get()) && component->IsActiveAndEnabled() && !component->IsDestroying())
            return true;
    return false;
}

/// The object itself or its nearest ancestor with an active handler of the kind, or null.
template <class Handler>
SceneObject* GetEventHandler(SceneObject* root) {
    for (Transform* at = root ? &root->transform() : nullptr; at; at = at->parent())
        if (CanHandle<Handler>(&at->sceneObject())) return &at->sceneObject();
    return nullptr;
}

/// Delivers to the nearest object upwards that handles the event; returns it, or null.
template <class Handler, class Arg, class Data>
SceneObject* ExecuteHierarchy(SceneObject* root, Data& data, void (Handler::*method)(Arg&)) {
    SceneObject* target = GetEventHandler<Handler>(root);
    if (target) Execute(target, data, method);
    return target;
}

}  // namespace execute_events

}  // namespace kv::engine
