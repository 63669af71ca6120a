#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

#include <vector>

namespace kv::engine {

class BaseRaycaster;

/// What a pointer ray hit: the object, the raycaster that found it and where it sorts.
struct RaycastResult {
    Ref<SceneObject> gameObject;
    BaseRaycaster* module = nullptr;
    float distance = 0;
    int index = 0;
    int depth = 0;
    int sortingOrder = 0;
    int drawOrder = 0;  // the canvas's place among all canvases
    Vector2 screenPosition{0};
    bool isValid() const { return module != nullptr && static_cast<bool>(gameObject); }
};

/// The data every interface event carries; a handler may mark it used.
class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    bool used() const { return m_used; }
    void Use() { m_used = true; }
    void Reset() { m_used = false; }

private:
    bool m_used = false;
};

/// One pointer (the mouse's buttons, or one finger) as the input module tracks it across frames: where it is,
/// where it went down, and which objects it is over, pressing and dragging.
class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left, Right, Middle };

    int pointerId = -1;  // -1, -2, -3: the mouse's left, right and middle buttons; else a finger id
    Vector2 position{0};
    Vector2 delta{0};  // movement since the last frame, in pixels
    Vector2 pressPosition{0};
    Vector2 scrollDelta{0};
    InputButton button = InputButton::Left;

    Ref<SceneObject> pointerEnter;     // the object the pointer is over
    Ref<SceneObject> pointerPress;     // the object that took the press
    Ref<SceneObject> lastPress;        // the one that took the press before
    Ref<SceneObject> rawPointerPress;  // the object under the pointer at the press
    Ref<SceneObject> pointerDrag;      // the object being dragged
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<SceneObject>> hovered;

    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool dragging = false;
    int clickCount = 0;
    double clickTime = 0;

    bool IsPointerMoving() const { return delta.x * delta.x + delta.y * delta.y > 0; }
    bool IsScrolling() const { return scrollDelta.x * scrollDelta.x + scrollDelta.y * scrollDelta.y > 0; }
};

}  // namespace kv::engine
