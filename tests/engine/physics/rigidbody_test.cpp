/*
 * Checks how rigid bodies move under gravity, constraints, kinematic targets and direct changes
 * from code, and how they treat values that are not usable. Tests either step the world by hand,
 * where a result after an exact number of steps matters, or run whole engine frames until things
 * have settled. Results are read back from the transform, so each test also covers the way from
 * the simulated body to its scene object. Settings are plain fields written between steps, and the
 * next step has to pick them up.
 */
#include "engine/physics/rigidbody.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace kv::engine {
namespace {

class Bodies : public ::testing::Test {
protected:
    void SetUp() override {
        ground.transform().SetPosition(Vector3(0, -0.5f, 0));
        ground.AddComponent<BoxCollider>().size = Vector3(40, 1, 40);  // its top at y = 0
    }
    /// A ball of radius 0.5 with a rigid body, at a height.
    Rigidbody& Ball(float height, const char* name = "ball") {
        // The collider is added before the body and keeps its default radius, so a ball resting on
        // the ground has its centre at y = 0.5.
        auto& ball = SceneObject::Create(name);
        ball.transform().SetPosition(Vector3(0, height, 0));
        ball.AddComponent<SphereCollider>();
        return ball.AddComponent<Rigidbody>();
    }
    void RunSeconds(float seconds) {
        // A frame stands for 1/30 s. The added 0.5 rounds to the nearest count, so a product that
        // falls just short of a whole number doesn't lose a frame.
        for (int frame = 0; frame < static_cast<int>(seconds * 30 + 0.5f); ++frame) engine.RunFrame();
    }

    Engine engine{EngineOptions{.fixedStep = true}};
    SceneObject& ground = SceneObject::Create("ground");
};

TEST_F(Bodies, FallUnderGravityAndComeToRestOnTheGround) {
    Rigidbody& ball = Ball(10);
    auto& world = PhysicsWorld::Current();
    // Stepped directly so that exactly 25 steps of 0.02 s happen, which engine frames of 1/30 s
    // would not give.
    for (int step = 0; step < 25; ++step) world.Step(0.02f);
    // Half a second of steps of 0.02 s: each step adds g dt to the speed before it moves.
    const float fallen = 9.81f * 0.02f * 0.02f * (25 * 26 / 2);
    // The sum 1 + 2 + ... + 25 is 325, so the ball has fallen 9.81 * 0.0004 * 325, about 1.275 m.
    // The smooth formula g t^2 / 2 gives 1.226 m, which is outside the tolerance.
    EXPECT_NEAR(ball.transform().position().y, 10 - fallen, 1e-2f);
    EXPECT_NEAR(ball.velocity().y, -9.81f * 0.5f, 1e-2f);
    RunSeconds(4);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(glm::length(ball.velocity()), 0, 0.05f);
}

TEST_F(Bodies, ConstraintsGravityAndKinematicBodiesHoldTheirPlace) {
    const struct {
        const char* what;
        int constraints;
        bool gravity, kinematic;
        // A free ball covers the 9.5 m to the ground in about 1.4 s, so after two seconds a case
        // ends either at rest at 0.5 or still at 10.
        float height;  // after two seconds, from 10
    } cases[] = {
        {"free", kFreezeNone, true, false, 0.5f},
        {"position frozen", kFreezePosition, true, false, 10},
        {"height frozen", kFreezePositionY, true, false, 10},
        {"sideways frozen", kFreezePositionX | kFreezePositionZ, true, false, 0.5f},
        {"everything frozen", kFreezeAll, true, false, 10},
        {"without gravity", kFreezeNone, false, false, 10},
        {"kinematic", kFreezeNone, true, true, 10},
    };
    for (const auto& c : cases) {
        Rigidbody& body = Ball(10, c.what);
        body.constraints = c.constraints;
        body.useGravity = c.gravity;
        body.isKinematic = c.kinematic;
        RunSeconds(2);
        EXPECT_NEAR(body.transform().position().y, c.height, 0.05f) << c.what;
        // The next ball starts at the same spot, so this one must be gone first; one still held at
        // 10 would overlap it.
        body.sceneObject().Destroy();
        engine.RunFrame();
    }
}

TEST_F(Bodies, FrozenRotationKeepsATiltedBoxTilted) {
    auto& crate = SceneObject::Create("crate");
    crate.transform().SetPosition(Vector3(0, 3, 0));
    crate.transform().SetEulerAngles(Vector3(0, 0, 30));
    crate.AddComponent<BoxCollider>();
    auto& body = crate.AddComponent<Rigidbody>();
    body.constraints = kFreezeRotation;
    RunSeconds(3);
    EXPECT_NEAR(crate.transform().eulerAngles().z, 30, 1e-2f);
    // The crate stands on one edge by now. A tilt of 30 degrees is short of the 45 at which a cube
    // balances, so it drops back onto its own base, and up points to +y again.
    body.constraints = kFreezeNone;  // settings take effect in the next step
    RunSeconds(3);
    EXPECT_NEAR(crate.transform().up().y, 1, 1e-2f);  // fell flat on a face
}

TEST_F(Bodies, KinematicMovesHappenInTheNextStepAndCodeMovesCarryTheBody) {
    auto& pusher = SceneObject::Create("pusher");
    pusher.AddComponent<BoxCollider>();
    auto& kinematic = pusher.AddComponent<Rigidbody>();
    kinematic.isKinematic = true;
    pusher.transform().SetPosition(Vector3(0, 5, 0));
    kinematic.MovePosition(Vector3(3, 5, 0));
    kinematic.MoveRotation(EulerToQuaternion(Vector3(0, 90, 0)));
    // MovePosition only notes a target; the transform changes when the world steps.
    EXPECT_EQ(pusher.transform().position().x, 0);
    PhysicsWorld::Current().Step(0.02f);
    EXPECT_NEAR(pusher.transform().position().x, 3, 1e-5f);
    EXPECT_NEAR(pusher.transform().eulerAngles().y, 90, 1e-3f);

    Rigidbody& ball = Ball(10);
    // Gives the ball some downward speed first, so that the teleport has something to keep.
    RunSeconds(0.5f);
    ball.transform().SetPosition(Vector3(5, 20, 0));  // a teleport keeps the body's speed
    const float speed = ball.velocity().y;
    PhysicsWorld::Current().Step(0.02f);
    EXPECT_NEAR(ball.transform().position().x, 5, 1e-4f);
    EXPECT_LT(ball.transform().position().y, 20);
    EXPECT_LT(ball.velocity().y, speed);
    // The last step left the ball about 0.1 m below 20. At 10 m/s upwards, less one step of
    // gravity, it gains about 0.196 m and ends above 20.
    ball.SetVelocity(Vector3(0, 10, 0));
    PhysicsWorld::Current().Step(0.02f);
    EXPECT_GT(ball.transform().position().y, 20);
}

TEST_F(Bodies, NumbersThatAreNotNumbersAreRefusedWithALine) {
    Rigidbody& ball = Ball(10);
    testing::LogCapture log;
    ball.SetVelocity(Vector3(NAN));
    ball.AddForce(Vector3(0, INFINITY, 0), ForceMode::Impulse);
    ball.MovePosition(Vector3(NAN));
    // Four zeros have no length and so describe no rotation, though each of them is a finite
    // number.
    ball.MoveRotation(Quaternion(0, 0, 0, 0));
    EXPECT_EQ(log.Errors().size(), 4u);
    // Set after the errors were counted, because mass is a plain field and its line isn't among
    // those four. The ball must still fall and keep a finite position.
    ball.mass = -2;
    RunSeconds(1);
    EXPECT_TRUE(log.Contains("mass of -2"));
    EXPECT_LT(ball.transform().position().y, 10);
    EXPECT_TRUE(std::isfinite(ball.transform().position().y));
}

}  // namespace
}  // namespace kv::engine
