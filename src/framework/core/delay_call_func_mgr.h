#pragma once

#include <any>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

namespace kv {

/// A native callback that takes the argument list it was scheduled with.
using CallbackFunc = std::function<void(std::span<const std::any> args)>;

/// One delayed call: seconds of real time still to wait, the callback (may be empty) and its arguments.
struct DelayInfo {
    DelayInfo(float delay, CallbackFunc callback, std::vector<std::any> args = {})
        : m_fDelay(delay), m_Callback(std::move(callback)), m_args(std::move(args)) {}

    float m_fDelay;
    CallbackFunc m_Callback;
    std::vector<std::any> m_args;
};

/// Runs native callbacks after a delay of real (unscaled) time; the game manager runs a pass first in every frame.
/// Any thread may add a call.
class DelayCallFuncMgr {
public:
    /// The running application's list.
    static DelayCallFuncMgr& Instance();

    void AddCallback(DelayInfo info);
    /// One pass with the frame's unscaled delta time: every pending call counts down, and each that falls due is
    /// taken off the list and then called, in the order added. Calls added by a callback are looked at in the same
    /// pass. A callback's error ends the pass and leaves to the caller; the calls that fired stay fired.
    void onUpdate(float unscaledDeltaTime);
    /// onUpdate with the running engine's unscaled frame time.
    void onUpdate();

    size_t pendingCount() const;

private:
    mutable std::recursive_mutex m_objLock;  // callbacks run inside it and may add calls
    std::vector<DelayInfo> m_lstFunc;
};

}  // namespace kv
