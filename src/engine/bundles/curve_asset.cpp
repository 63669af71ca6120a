/*
 * Evaluates a keyed curve by cubic Hermite interpolation, over keys that the constructor sorts
 * once for the binary search.
 */
#include "engine/bundles/curve_asset.h"

#include <algorithm>

namespace kv::engine {

CurveAsset::CurveAsset(std::string name, std::vector<Key> keys) : Asset(std::move(name)), m_keys(std::move(keys)) {
    // The stable sort keeps keys of equal time in their given order, so such a pair makes a step.
    std::stable_sort(m_keys.begin(), m_keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

double CurveAsset::Evaluate(double time) const {
    if (m_keys.empty()) return 0;
    if (time <= m_keys.front().time) return m_keys.front().value;
    if (time >= m_keys.back().time) return m_keys.back().value;
    auto next =
        std::upper_bound(m_keys.begin(), m_keys.end(), time, [](double t, const Key& key) { return t < key.time; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    double span = b.time - a.time;
    if (span <= 0) return b.value;
    double t = (time - a.time) / span;
    double t2 = t * t, t3 = t2 * t;
    // Tangents are slopes per unit of time, hence the factor span.
    return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * span * a.outTangent + (-2 * t3 + 3 * t2) * b.value +
           (t3 - t2) * span * b.inTangent;
}

}  // namespace kv::engine
