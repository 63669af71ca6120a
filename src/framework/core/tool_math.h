#pragma once

namespace kv {

/// Small curves of the effects.
struct Math {
    /// Rises from 0 at the start to value at half of maxTime and falls back to 0 at maxTime; not clamped, so it
    /// turns negative beyond maxTime. 0 when maxTime is 0.
    static float GetPingPoingValue(float value, float curTime, float maxTime) {
        if (maxTime == 0) return 0;
        float r = curTime / maxTime;
        float factor = r < 0.5f ? 2 * r : 1 - 2 * (r - 0.5f);
        return factor * value;
    }
};

}  // namespace kv
