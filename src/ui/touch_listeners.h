#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/gui/event_trigger.h"
#include "engine/gui/input_module.h"
#include "framework/core/message.h"
#include "script/lua_handles.h"

#include <functional>
#include <string_view>

namespace kv {

/// A native callback on the object an interface event happened on, and one with the drag's movement in pixels.
using UIDelegate = std::function<void(engine::SceneObject* go)>;
using UIVectorDelegate = std::function<void(engine::SceneObject* go, engine::Vector2 delta)>;

/// One native callback per pointer event on an interface object; a later assignment replaces the earlier one.
/// Events without a field here keep the event trigger's own callbacks.
class GUI_EventTriggrListener final : public engine::EventTrigger {
public:
    static constexpr std::string_view kName = "GUI_EventTriggrListener";

    /// The listener on go, added when go has none; null (after an error line) without go.
    static GUI_EventTriggrListener* GetEventTriggerListener(engine::SceneObject* go);

    UIDelegate OnClickDelegate;  // never called: clicks are not this component's
    UIDelegate OnPointDownDelegate;
    UIDelegate OnPointUpDelegate;
    UIDelegate OnPoinitEnterDelegate;
    UIDelegate OnUpdateSelectDelegate;
    UIDelegate OnDragEndDelegate;
    UIVectorDelegate OnDragDelegate;

    void OnPointerEnter(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnUpdateSelected(engine::BaseEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

private:
    void Call(const UIDelegate& delegate);
};

/// Makes the per-panel script behaviours set their press and drag callbacks on this same listener, so that a
/// behaviour and a widget on one object replace each other's callback rather than both running (or neither).
void ShareTriggerListenerWithBehaviours();

/// Turns horizontal drags on its interface element into a turn of a 3D model about its up axis.
class UIModelDrag final : public engine::Component {
public:
    static constexpr std::string_view kName = "UIModelDrag";
    static constexpr float kDegreesPerPixelSecond = 25;

    void OnStart() override;
    void OnDragged(engine::Vector2 delta);

    engine::Ref<engine::Transform> mTransTarget;
};

/// Reports press (0), begin drag (1), drag (2), release (3) and end of drag (4) of the hold-to-talk button to one
/// script function, with the position in pixels and the pointer id.
class VoiceDragUpListener final : public engine::Component,
                                  public engine::IEndDragHandler,
                                  public engine::IDragHandler,
                                  public engine::IPointerDownHandler,
                                  public engine::IBeginDragHandler,
                                  public engine::IPointerUpHandler {
public:
    static constexpr std::string_view kName = "VoiceDragUpListener";

    void Init(script::LuaFunction func) { callbackFunc = std::move(func); }

    void OnEndDrag(engine::PointerEventData& data) override { Report(4, data.position, data); }
    void OnDrag(engine::PointerEventData& data) override { Report(2, data.position, data); }
    void OnPointerDown(engine::PointerEventData& data) override { Report(0, data.pressPosition, data); }
    void OnBeginDrag(engine::PointerEventData& data) override { Report(1, data.position, data); }
    void OnPointerUp(engine::PointerEventData& data) override { Report(3, data.position, data); }
    void OnDestroy() override { callbackFunc = {}; }

private:
    void Report(int code, engine::Vector2 position, const engine::PointerEventData& data);
    script::LuaFunction callbackFunc;
};

/// The input modules of the interface event system, with their per-pointer event data open to readers.
class CustomStandaloneInputModule final : public engine::StandaloneInputModule {
public:
    static constexpr std::string_view kName = "CustomStandaloneInputModule";
};
class CustomTouchInputModule final : public engine::TouchInputModule {
public:
    static constexpr std::string_view kName = "CustomTouchInputModule";
};

/// The object under a touch that began this frame, as the current input module reports it; null when no touch
/// began, or the module is not the standalone one.
engine::SceneObject* NewlyTouchedObject(bool& newTouch);

/// Closes the floating tips (through the scripts' `UIManager.CloseAllTips`) when a touch begins outside every tip.
class TipsPanel final : public engine::Component {
public:
    static constexpr std::string_view kName = "TipsPanel";
    void OnLateUpdate() override;
};

/// Marks an element as part of a tip: touches on it close nothing.
class PopTipsItem final : public engine::Component {
public:
    static constexpr std::string_view kName = "PopTipsItem";
};

/// Closes the quick item picker ("CLOSE_SELECT_MEDICINE" to the command router) when a touch begins outside it.
class UISelectMedicine final : public engine::Component {
public:
    static constexpr std::string_view kName = "UISelectMedicine";
    void OnLateUpdate() override;

private:
    Message messageCloseSelectMedicine{"CLOSE_SELECT_MEDICINE"};
};

}  // namespace kv
