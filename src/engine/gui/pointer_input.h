#pragma once

#include "engine/core/math.h"

#include <string>
#include <variant>
#include <vector>

namespace kv::engine {

/// Editing keys that interface widgets react to.
enum class GuiKey { Backspace, Delete, Left, Right, Home, End, Return, Escape, Tab, Up, Down };

/// The pointer and text input of one frame, as the device layer hands it to the interface. Positions are screen
/// pixels with the origin at the lower left.
struct PointerInput {
    enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
    struct Touch {
        int fingerId = 0;
        Vector2 position{0};
        TouchPhase phase = TouchPhase::Began;
    };

    bool mousePresent = true;
    Vector2 mousePosition{0};
    bool mouseButtons[3] = {false, false, false};  // held: left, right, middle
    /// Went down since the last frame, even when already up again: a quick click lies between two frames.
    bool mouseButtonsPressed[3] = {false, false, false};
    Vector2 mouseScrollDelta{0};
    std::vector<Touch> touches;
    /// One step of typing: text the system's text input produced (UTF-8), or an editing key that went down.
    using Typing = std::variant<std::string, GuiKey>;
    /// This frame's typing in the order it came, so that a fast typist's text and editing keys keep their order.
    std::vector<Typing> typing;
};

}  // namespace kv::engine
