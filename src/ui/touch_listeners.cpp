/*
 * Routes pointer events and new touches on interface objects to native callbacks and script
 * functions. Widgets and script behaviours fetch the one listener component of an object and
 * assign its callback fields, which the event overrides then call with that object. The tip panel
 * and the item picker poll in their late update instead: they ask for the object under a touch
 * that has just begun, then walk up its parents to decide whether the touch fell outside them.
 */
#include "ui/touch_listeners.h"

#include "base/log.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/gui/event_system.h"
#include "framework/core/facade.h"
#include "framework/core/lua_behaviour.h"
#include "framework/core/manager_name.h"
#include "framework/core/util_script.h"
#include "framework/core/view.h"
#include "script/value.h"
#include "ui/script_calls.h"

namespace kv {

using engine::SceneObject;

GUI_EventTriggrListener* GUI_EventTriggrListener::GetEventTriggerListener(SceneObject* go) {
    if (!go) {
        log::Error("Event Trigger listener is NULL");
        return nullptr;
    }
    if (auto* listener = go->GetComponent<GUI_EventTriggrListener>()) return listener;
    return &go->AddComponent<GUI_EventTriggrListener>();
}

// Calling an empty std::function throws, so an event whose field was not assigned is dropped here.
void GUI_EventTriggrListener::Call(const UIDelegate& delegate) {
    if (delegate) delegate(&sceneObject());
}

// These overrides do not call the base class, so the event trigger's own handling does not run for
// them.
void GUI_EventTriggrListener::OnPointerEnter(engine::PointerEventData&) { Call(OnPoinitEnterDelegate); }
void GUI_EventTriggrListener::OnDrag(engine::PointerEventData& data) {
    if (OnDragDelegate) OnDragDelegate(&sceneObject(), data.delta);
}
void GUI_EventTriggrListener::OnPointerDown(engine::PointerEventData&) { Call(OnPointDownDelegate); }
void GUI_EventTriggrListener::OnPointerUp(engine::PointerEventData&) { Call(OnPointUpDelegate); }
void GUI_EventTriggrListener::OnUpdateSelected(engine::BaseEventData&) { Call(OnUpdateSelectDelegate); }
void GUI_EventTriggrListener::OnEndDrag(engine::PointerEventData&) { Call(OnDragEndDelegate); }

void ShareTriggerListenerWithBehaviours() {
    auto& shared = LuaBehaviour::pointerListener();
    shared.setPress = [](SceneObject* go, UIDelegate down, UIDelegate up) {
        auto* listener = GUI_EventTriggrListener::GetEventTriggerListener(go);
        if (!listener) return false;
        // Both fields are replaced together: an empty function for one of them clears what was set
        // there before.
        listener->OnPointDownDelegate = std::move(down);
        listener->OnPointUpDelegate = std::move(up);
        return true;
    };
    shared.setDrag = [](SceneObject* go, UIVectorDelegate drag) {
        auto* listener = GUI_EventTriggrListener::GetEventTriggerListener(go);
        if (!listener) return false;
        listener->OnDragDelegate = std::move(drag);
        return true;
    };
}

void UIModelDrag::OnStart() {
    auto* listener = GUI_EventTriggrListener::GetEventTriggerListener(&sceneObject());
    // The callback holds an engine reference rather than a bare this and tests it on each drag,
    // because the listener is a separate component that keeps the callback.
    listener->OnDragDelegate = [self = engine::Ref<UIModelDrag>(this)](SceneObject*, engine::Vector2 delta) {
        if (self) self->OnDragged(delta);
    };
}

void UIModelDrag::OnDragged(engine::Vector2 delta) {
    if (!mTransTarget) return;
    const float seconds = engine::Engine::Current().time().deltaTime();
    // Scaled by frame time as well as distance: 10 pixels to the right in a 0.02 s frame turn the
    // model by -25 * 10 * 0.02 = -5 degrees.
    mTransTarget->Rotate(engine::Vector3(0, -kDegreesPerPixelSecond * delta.x * seconds, 0));
}

void VoiceDragUpListener::Report(int code, engine::Vector2 position, const engine::PointerEventData& data) {
    // Calls through a local copy, since OnDestroy empties the field and the script may cause that
    // during the call.
    if (auto callback = callbackFunc) CallScriptGuarded(kName, [&] { callback(code, position, data.pointerId); });
}

SceneObject* NewlyTouchedObject(bool& newTouch) {
    auto& input = engine::Engine::Current().input();
    // Looks at the first touch alone; further fingers put down while it is held do not count as
    // new.
    newTouch = input.touchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began;
    if (!newTouch) return nullptr;
    auto* events = engine::EventSystem::current();
    auto* module = events ? dynamic_cast<CustomStandaloneInputModule*>(events->currentInputModule()) : nullptr;
    auto* data = module ? module->GetPointerData(input.GetTouch(0).fingerId) : nullptr;
    // A null result with newTouch set means that no object was found under the touch, which both
    // callers treat as a touch outside.
    return data ? data->pointerEnter.get() : nullptr;
}

namespace {
template <class... Marks>
bool CarriesMark(SceneObject* touched) {
    // Starts at the touched object itself and climbs to the root, so a touch on a label deep
    // inside a marked panel counts as inside. A null object carries no mark.
    for (auto* at = touched ? &touched->transform() : nullptr; at; at = at->parent())
        if ((at->sceneObject().GetComponent<Marks>() || ...)) return true;
    return false;
}
}  // namespace

void TipsPanel::OnLateUpdate() {
    bool newTouch = false;
    auto* touched = NewlyTouchedObject(newTouch);
    if (newTouch && !CarriesMark<TipsPanel, PopTipsItem>(touched))
        CallScriptGuarded(kName, [] { Util::CallMethodV2("UIManager.CloseAllTips"); });
}

void UISelectMedicine::OnLateUpdate() {
    bool newTouch = false;
    auto* touched = NewlyTouchedObject(newTouch);
    if (!newTouch || CarriesMark<UISelectMedicine>(touched)) return;
    if (auto* router = AppFacade::Instance().GetManager<IView>(ManagerName::Interface))
        router->OnMessage(messageCloseSelectMedicine);
}

}  // namespace kv
