#pragma once

#include "engine/core/component_type.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "framework/core/message.h"

#include <functional>
#include <string_view>

namespace kv::engine {
class RectTransform;
class Transform;
}  // namespace kv::engine

namespace kv {

class EntityManager;

/// The on-screen stick that steers the main player. A press on the left half of the screen away from the
/// interface (`InterfaceTouchFlag`) starts it; after 10 pixels of travel the base jumps under the finger and the knob
/// follows. The knob's offset, clamped to 60 units, goes each sampling pass as a direction (x, 0, y) to the entity
/// manager in "VIRTURAL_STICK_CONTROL"; the scripts hear when the stick becomes active and when it is released. W, A, S
/// and D push the knob as a finger would. It sits on the knob, whose parent is the stick's base.
class UI_JoyStick final : public engine::Component {
public:
    static constexpr std::string_view kName = "UI_JoyStick";
    static constexpr int KEY_DOWN = 1, KEY_UP = 2, KEY_LEFT = 4, KEY_RIGHT = 8;

    static void Describe(engine::ComponentTypeBuilder<UI_JoyStick>& type);

    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void OnDragDelegate(engine::SceneObject* go, engine::Vector2 delta);
    void OnDragEndDelegate(engine::SceneObject* go);
    void OnPointerDownDelegate(engine::SceneObject*) {}
    void stopAutoRunning();
    void setJoyStickRootPos(engine::Vector3 pos);
    void resetJoyStickOriPos();
    void keyboardUpdate();
    void addKey(int key) { pressKey |= key; }
    void subKey(int key) { pressKey &= ~key; }
    bool hasKey(int key) const { return (pressKey & key) != 0; }

    const engine::Vector3& movePosNorm() const { return _movePosNorm; }
    void SetMovePosNorm(const engine::Vector3& value) { _movePosNorm = value; }
    EntityManager* entityManager();
    /// The one direction message, as last sent; none before the first activation.
    const Message* moveMessage() const { return cachedMoveMessage ? &*cachedMoveMessage : nullptr; }

    engine::Vector3 origin{0};
    float updateLap = 0;
    float distance = 0;
    float moveMaxDistance = 60;
    float activationDistance = 2;
    engine::Vector2 deltaPos{0};
    engine::Vector3 joyStickRootOriPos{0};
    engine::Vector3 dragLastPos{0};
    engine::Vector3 dragDetalPos{0};
    engine::Vector3 _movePosNorm{0};
    bool lastDragState = false;
    bool isOnDrag = false;
    bool isDrag = false;
    bool isDraging = false;
    int _currentTouchIndex = -1;
    engine::Vector3 _pramVect3{0};
    int pressKey = 0;

private:
    static void Notify(std::string_view notice);
    /// A screen position in the base's reference space, 1136 units wide on phones.
    engine::Vector3 ToReferenceSpace(engine::Vector3 pixels) const;
    void Sample();

    engine::Ref<engine::Transform> selfTransform;
    engine::Ref<engine::RectTransform> joyStickRootTrans;
    double lastUpdateTime = 0;
    engine::Ref<EntityManager> m_entityManager;
    std::optional<Message> cachedMoveMessage;
};

}  // namespace kv
