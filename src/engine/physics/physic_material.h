#pragma once

#include "engine/core/asset.h"

#include <string>

namespace kv::engine {

/// How a collider's surface meets others: the friction that slows a body sliding over it (`dynamicFriction`) and
/// that holds one at rest on it (`staticFriction`), both 0 or more, and how much of its speed a body keeps when it
/// strikes it (`bounciness`, 0 to 1). Two surfaces in contact take the average of each. A collider without a
/// material has the default one.
class PhysicMaterial final : public Asset {
public:
    static constexpr float kDefaultFriction = 0.6f;

    explicit PhysicMaterial(std::string name, float dynamicFriction = kDefaultFriction,
                            float staticFriction = kDefaultFriction, float bounciness = 0)
        : Asset(std::move(name)),
          dynamicFriction(dynamicFriction),
          staticFriction(staticFriction),
          bounciness(bounciness) {}

    float dynamicFriction;
    float staticFriction;
    float bounciness;
};

}  // namespace kv::engine
