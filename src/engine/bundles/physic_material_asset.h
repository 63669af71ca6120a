#pragma once

#include "engine/core/asset.h"

#include <optional>

namespace kv::engine {

/// A physics material as a bundle holds it: the numbers it gives, each checked (frictions 0 or more, bounciness 0
/// to 1); those it leaves out keep the physics' defaults. The physics turns it into its own form.
class PhysicMaterialAsset final : public Asset {
public:
    PhysicMaterialAsset(std::string name, std::optional<float> dynamicFriction, std::optional<float> staticFriction,
                        std::optional<float> bounciness)
        : Asset(std::move(name)),
          dynamicFriction(dynamicFriction),
          staticFriction(staticFriction),
          bounciness(bounciness) {}

    std::optional<float> dynamicFriction;
    std::optional<float> staticFriction;
    std::optional<float> bounciness;
};

}  // namespace kv::engine
