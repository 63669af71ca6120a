// Friction and bounciness of colliders' materials, as the fixed step applies them.
#include "engine/physics/physic_material.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace kv::engine {
namespace {

// The engine is declared before ground, so it already exists when SceneObject::Create runs and is
// destroyed after the reference. The ground gets a collider but neither a body nor a material, so
// the expected numbers below rest on the default surface.
class Surfaces : public ::testing::Test {
protected:
    void SetUp() override {
        ground.transform().SetPosition(Vector3(0, -0.5f, 0));
        ground.AddComponent<BoxCollider>().size = Vector3(200, 1, 200);  // its top at y = 0
    }
    void RunFrames(int frames) {
        for (int frame = 0; frame < frames; ++frame) engine.RunFrame();
    }
    static std::shared_ptr<PhysicMaterial> Material(float friction, float bounciness) {
        return std::make_shared<PhysicMaterial>("surface", friction, friction, bounciness);
    }

    Engine engine{EngineOptions{.fixedStep = true}};
    SceneObject& ground = SceneObject::Create("ground");
};

TEST_F(Surfaces, ABouncyBallRisesAgainWhereAPlainOneStays) {
    struct Ball {
        SceneObject* object;
        // Minus infinity lets the first height after impact replace it. A ball that never landed
        // would keep it and pass the upper-limit checks, which is why struck is asserted as well.
        float highestAfterImpact = -std::numeric_limits<float>::infinity();
        bool struck = false;
    };
    auto drop = [](float x, std::shared_ptr<PhysicMaterial> material) {
        auto& object = SceneObject::Create("ball");
        object.transform().SetPosition(Vector3(x, 3, 0));
        object.AddComponent<SphereCollider>().sharedMaterial = std::move(material);
        object.AddComponent<Rigidbody>();
        return Ball{&object};
    };
    Ball balls[] = {drop(-5, Material(0.6f, 1)), drop(0, nullptr), drop(5, Material(0.6f, 0))};
    for (int frame = 0; frame < 90; ++frame) {
        engine.RunFrame();
        for (auto& ball : balls) {
            const float height = ball.object->transform().position().y;
            // A resting ball has its centre at its radius, 0.5, so anything below 0.55 counts as
            // touching. The flag then stays set while the ball rises.
            ball.struck = ball.struck || height < 0.55f;
            if (ball.struck) ball.highestAfterImpact = std::max(ball.highestAfterImpact, height);
        }
    }
    for (auto& ball : balls) EXPECT_TRUE(ball.struck);
    // Against the plain ground a bounciness of 1 keeps half the speed: a quarter of the 2.5 m fall.
    EXPECT_GT(balls[0].highestAfterImpact, 0.5f + 0.4f);
    EXPECT_LT(balls[1].highestAfterImpact, 0.6f) << "without a material nothing bounces";
    EXPECT_LT(balls[2].highestAfterImpact, 0.6f);
}

TEST_F(Surfaces, FrictionDecidesHowFarASlidingBoxGoes) {
    // Each slides off at 4 m/s and stops after v^2 / (2 mu g), mu the average with the plain ground's 0.6.
    const struct {
        // For friction 0, mu is (0 + 0.6) / 2 = 0.3 and the slide is 16 / 5.886, about 2.72 m. For
        // friction 1, mu is 0.8 and the slide about 1.02 m.
        float friction;
        float distance;
    } cases[] = {{0, 16 / (2 * 0.3f * 9.81f)}, {1, 16 / (2 * 0.8f * 9.81f)}};
    std::vector<SceneObject*> boxes;
    for (const auto& each : cases) {
        auto& box = SceneObject::Create("box");
        box.transform().SetPosition(Vector3(-50 + 40.0f * boxes.size(), 0.5f, 0));
        box.AddComponent<BoxCollider>().sharedMaterial = Material(each.friction, 0);
        auto& body = box.AddComponent<Rigidbody>();
        // With rotation free, friction at the base could tip the box, and the sliding formula
        // would no longer describe its path.
        body.constraints = kFreezeRotation;
        body.SetVelocity(Vector3(4, 0, 0));
        boxes.push_back(&box);
    }
    // The slipperier box needs the longest to stop, 4 / (0.3 * 9.81) or about 1.4 s, so both are
    // at rest when measured.
    RunFrames(90);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const float slid = boxes[i]->transform().position().x - (-50 + 40.0f * i);
        EXPECT_NEAR(slid, cases[i].distance, 0.15f * cases[i].distance) << "friction " << cases[i].friction;
    }
}

}  // namespace
}  // namespace kv::engine
