#pragma once

#include "engine/core/asset.h"

#include <string>
#include <vector>

namespace kv::engine {

/// A curve of keys with tangents, as effects and camera shakes use to shape a value over time.
class CurveAsset final : public Asset {
public:
    struct Key {
        double time = 0;
        double value = 0;
        double inTangent = 0;
        double outTangent = 0;
    };

    /// The keys are sorted by time.
    CurveAsset(std::string name, std::vector<Key> keys);

    const std::vector<Key>& keys() const { return m_keys; }
    /// The value at a time: cubic Hermite between keys, the end values outside them, 0 without keys.
    double Evaluate(double time) const;

private:
    std::vector<Key> m_keys;
};

}  // namespace kv::engine
