#pragma once

#include <functional>

namespace kv {

/// Whether the latest touch began over an interface element. The interface's registry keeps the flag; whoever
/// builds it hands the world's touch readers (the follow camera, the joystick) these two calls. Without them no
/// touch counts as over the interface.
struct InterfaceTouchFlag {
    static InterfaceTouchFlag& Instance();

    /// Refreshes the flag; the follow camera calls it at the start of each of its frames.
    std::function<void()> refresh;
    std::function<bool()> isTouchOnUI;

    bool TouchOnUI() const { return isTouchOnUI && isTouchOnUI(); }
};

}  // namespace kv
