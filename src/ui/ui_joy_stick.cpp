/*
 * Turns presses, touches and keys into knob positions, and knob positions into a movement
 * direction. OnUpdate follows the press every frame, then, no more often than updateLap allows,
 * runs Sample and keyboardUpdate. Sample looks only at where the knob stands, so a finger and the
 * keys share one path: either moves the knob, and the next Sample clamps it and sends the
 * direction. OnStart has to store the knob's rest position first, since Sample measures from it. A
 * release ends in OnDragEndDelegate, which puts the knob back and tells the scripts.
 */
#include "ui/ui_joy_stick.h"

#include "base/log.h"
#include "engine/core/device.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/gui/rect_transform.h"
#include "entities/entity_manager.h"
#include "entities/interface_touch_flag.h"
#include "entities/mono_entity.h"
#include "framework/core/facade.h"
#include "framework/core/util_script.h"
#include "ui/script_calls.h"

namespace kv {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kReferenceWidth = 1136;
constexpr float kDragStart = 10;  // pixels of travel before the knob follows
}  // namespace

void UI_JoyStick::Describe(engine::ComponentTypeBuilder<UI_JoyStick>& type) {
    type.Field("updateLap", &UI_JoyStick::updateLap);
}

void UI_JoyStick::OnStart() {
    // Must be read while the knob is still at rest: Sample measures from this point and
    // OnDragEndDelegate returns to it.
    origin = transform().localPosition();
    selfTransform = &transform();
    // A parent that is no RectTransform leaves this null; the base then stays put while the knob
    // still works.
    joyStickRootTrans = dynamic_cast<engine::RectTransform*>(transform().parent());
    if (joyStickRootTrans) joyStickRootOriPos = joyStickRootTrans->anchoredPosition3D();
}

EntityManager* UI_JoyStick::entityManager() {
    if (!m_entityManager)
        m_entityManager = AppFacade::Instance().GetManager<EntityManager>(EntityManager::kManagerName);
    return m_entityManager.get();
}

void UI_JoyStick::Notify(std::string_view notice) {
    CallScriptGuarded(kName, [notice] { Util::CallMethodV2With("LuaInterfaceManager.OnMessage", notice); });
}

Vector3 UI_JoyStick::ToReferenceSpace(Vector3 pixels) const {
    auto& device = engine::Engine::Current().device();
    // One factor serves both axes, so proportions are kept: on a phone 2272 pixels wide it is 0.5,
    // and (400, 300) becomes (200, 150). A width of zero skips the division.
    if (device.mobile() && device.screenWidth() > 0)
        pixels *= kReferenceWidth / static_cast<float>(device.screenWidth());
    return pixels;
}

void UI_JoyStick::OnUpdate() {
    auto& engine = engine::Engine::Current();
    auto& input = engine.input();
    auto& device = engine.device();
    if (input.GetMouseButtonDown(0) && !InterfaceTouchFlag::Instance().TouchOnUI()) {
        if (device.mobile()) {
            if (input.touchCount() > 0 && _currentTouchIndex == -1 &&
                input.GetTouch(0).position.x < static_cast<float>(device.screenWidth()) / 2) {
                isDrag = true;
                _currentTouchIndex = 0;
                dragLastPos = Vector3(input.GetTouch(0).position, 0);
            }
        } else if (input.mousePosition().x < kReferenceWidth / 2) {
            isDrag = true;
            dragLastPos = input.mousePosition();
        }
    }
    if (input.GetMouseButtonUp(0)) {
        _currentTouchIndex = -1;
        isDrag = false;
        isDraging = false;
        OnDragEndDelegate(&sceneObject());
        resetJoyStickOriPos();
    }
    if (isDrag) {
        const bool byTouch = _currentTouchIndex != -1 && _currentTouchIndex < static_cast<int>(input.touchCount()) - 1;
        const Vector3 current = byTouch ? Vector3(input.GetTouch(static_cast<size_t>(_currentTouchIndex)).position, 0)
                                        : input.mousePosition();
        _pramVect3 = current;
        dragDetalPos = current - dragLastPos;
        if (isDraging) {
            OnDragDelegate(&sceneObject(), Vector2(dragDetalPos.x, dragDetalPos.y));
            dragLastPos = current;
        } else if (glm::length(dragDetalPos) > kDragStart) {
            // dragLastPos stays at the press point here, so the next delta includes the first
            // travel: pressed at x 100, begun at 112, then 115 moves the knob by 15, not 3.
            isDraging = true;
            setJoyStickRootPos(current);
        }
    }
    const double now = engine.time().realtimeSinceStartup();
    // The press is followed above this line so that a release between two passes is not missed;
    // only sampling is throttled. With updateLap 0 it runs every frame, with 0.1 at most ten times
    // a second.
    if (now - lastUpdateTime < updateLap) return;
    lastUpdateTime = now;
    Sample();
    keyboardUpdate();
}

void UI_JoyStick::Sample() {
    if (!selfTransform) return;
    Vector3 knob = selfTransform->localPosition();
    distance = glm::length(knob - origin);
    if (distance >= moveMaxDistance) {
        // distance keeps the unclamped length: a knob pulled 90 units out is scaled by 60 / 90 and
        // lands at 60, in the same direction.
        knob = origin + (knob - origin) * (moveMaxDistance / distance);
        selfTransform->SetLocalPosition(knob);
    }
    const Vector3 offset = knob - origin;
    // The dead zone also keeps a zero vector away from normalize.
    if (glm::length(offset) > activationDistance) {
        const Vector3 direction = glm::normalize(offset);
        _movePosNorm = Vector3(direction.x, 0, direction.y);
        if (!cachedMoveMessage) cachedMoveMessage.emplace("VIRTURAL_STICK_CONTROL");
        cachedMoveMessage->SetBody(_movePosNorm);
        if (auto* manager = entityManager()) manager->OnMessage(*cachedMoveMessage);
        // The scripts hear of it once per activation, while the entity manager gets every pass.
        // Falling back into the dead zone arms the notice again.
        if (!lastDragState) {
            Notify("VIRTURAL_STICK_CONTROL");
            lastDragState = true;
        }
    } else {
        _movePosNorm = Vector3(0);
        lastDragState = false;
    }
}

void UI_JoyStick::keyboardUpdate() {
    _movePosNorm = Vector3(0);
    auto& input = engine::Engine::Current().input();
    const int before = pressKey;
    // The arrow keys steer as W, S, A and D do, for the players who keep their hand there.
    const struct {
        engine::Key letter, arrow;
        int bit;
    } keys[] = {{engine::Key::W, engine::Key::UpArrow, KEY_UP},
                {engine::Key::S, engine::Key::DownArrow, KEY_DOWN},
                {engine::Key::A, engine::Key::LeftArrow, KEY_LEFT},
                {engine::Key::D, engine::Key::RightArrow, KEY_RIGHT}};
    for (auto [letter, arrow, bit] : keys) {
        if (input.GetKey(letter) || input.GetKey(arrow))
            addKey(bit);
        else
            subKey(bit);
    }
    // Right wins over left and down over up when both are held. W with D gives (45, 45), about
    // 63.6 long, which the next Sample cuts to 60 for a knob that rests at (0, 0).
    const float x = hasKey(KEY_RIGHT) ? 45.0f : hasKey(KEY_LEFT) ? -45.0f : 0.0f;
    const float y = hasKey(KEY_DOWN) ? -45.0f : hasKey(KEY_UP) ? 45.0f : 0.0f;
    if (pressKey != 0) {
        if (auto* knob = dynamic_cast<engine::RectTransform*>(selfTransform.get()))
            knob->SetAnchoredPosition(Vector2(x, y));
    } else if (pressKey != before && !isOnDrag) {
        // Reached only on the pass where the last key goes up, and not while a finger holds the
        // knob, which would otherwise be pulled back to its rest position.
        OnDragEndDelegate(&sceneObject());
    }
}

void UI_JoyStick::OnDragDelegate(engine::SceneObject*, Vector2 delta) {
    deltaPos = delta;
    isOnDrag = true;
    transform().SetLocalPosition(transform().localPosition() + Vector3(delta, 0));
    stopAutoRunning();
}

void UI_JoyStick::OnDragEndDelegate(engine::SceneObject*) {
    // Null until OnStart has run; then neither the reset nor the notice happens.
    if (!selfTransform) return;
    isOnDrag = false;
    selfTransform->SetLocalPosition(origin);
    Notify("VIRTURAL_STICK_CONTROL_STOP");
}

void UI_JoyStick::stopAutoRunning() {
    // Without an entity manager or a main player there is nothing to cancel, and the call does
    // nothing.
    auto* manager = entityManager();
    if (auto* player = manager ? manager->MainPlayer() : nullptr)
        player->OnMessage(Message("ENTITY_CANCEL_AUTO_MOVETO"));
}

void UI_JoyStick::setJoyStickRootPos(Vector3 pos) {
    if (joyStickRootTrans) joyStickRootTrans->SetAnchoredPosition3D(ToReferenceSpace(pos));
}

void UI_JoyStick::resetJoyStickOriPos() {
    if (joyStickRootTrans) joyStickRootTrans->SetAnchoredPosition3D(joyStickRootOriPos);
}

void UI_JoyStick::OnDisable() {
    // Does what a release does in OnUpdate, so that a drag cut short does not go on when the
    // component is enabled again. isOnDrag is tested apart because OnDragDelegate can set it
    // without isDrag.
    if (isOnDrag) OnDragEndDelegate(&sceneObject());
    if (isDraging || isDrag) {
        isDraging = isDrag = false;
        _currentTouchIndex = -1;
        OnDragEndDelegate(&sceneObject());
        resetJoyStickOriPos();
    }
}

void UI_JoyStick::OnDestroy() { OnDragEndDelegate(&sceneObject()); }

void UI_JoyStick::OnApplicationPause(bool paused) { log::Error("OnApplicationPause {}", paused ? "True" : "False"); }

}  // namespace kv
