#pragma once

#include "engine/bundles/bundle_assets.h"
#include "engine/core/component_type.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"

#include <string>
#include <vector>

namespace kv::engine::testing {

/// A component with a field of each common kind, for templates to fill.
class Mover : public Component {
public:
    static void Describe(ComponentTypeBuilder<Mover>& type) {
        type.Field("speed", &Mover::speed)
            .Field("steps", &Mover::steps)
            .Field("label", &Mover::label)
            .Field("offset", &Mover::offset)
            .Field("tint", &Mover::tint)
            .Field("target", &Mover::target)
            .Field("icon", &Mover::icon)
            .Field("waypoints", &Mover::waypoints);
    }
    void OnCreate() override { speedWhenCreated = speed; }
    void OnEnable() override { speedWhenEnabled = speed; }

    float speed = 1;
    int steps = 0;
    std::string label;
    Vector3 offset{0, 0, 0};
    Color tint;
    Ref<Transform> target;
    std::shared_ptr<EncodedAsset> icon;
    std::vector<double> waypoints;
    float speedWhenCreated = -1;
    float speedWhenEnabled = -1;
};

/// A component that switches its own object on (1) or off (0) when it is created, as scene switches do; -1 leaves it.
class Switcher : public Component {
public:
    static void Describe(ComponentTypeBuilder<Switcher>& type) { type.Field("turn", &Switcher::turn); }
    void OnCreate() override {
        if (turn >= 0) sceneObject().SetActive(turn == 1);
    }
    void OnEnable() override { ++enables; }

    int turn = -1;
    int enables = 0;
};

inline void RegisterTestTypes(Engine& engine) {
    auto& types = engine.Service<ComponentTypes>();
    types.Register<Mover>("Mover");
    types.Register<Switcher>("Switcher");
    if (!types.Find("Transform")) types.Register<Transform>("Transform");
}

}  // namespace kv::engine::testing
