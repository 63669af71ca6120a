#include "engine/core/math.h"

#include <gtest/gtest.h>

namespace kv::engine {
namespace {

TEST(Math, EulerAnglesApplyZThenXThenY) {
    // A pitch of 90 about x turns forward (+z) down to -y in a left-handed, y-up space... then yaw keeps it.
    const Quaternion q = EulerToQuaternion({90, 0, 0});
    EXPECT_NEAR(glm::distance(q * Vector3(0, 0, 1), Vector3(0, -1, 0)), 0, 1e-5f);
    const Quaternion zThenY = EulerToQuaternion({0, 90, 90});
    const Quaternion expected =
        glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0)) * glm::angleAxis(glm::radians(90.0f), Vector3(0, 0, 1));
    EXPECT_NEAR(glm::distance(zThenY * Vector3(1, 0, 0), expected * Vector3(1, 0, 0)), 0, 1e-5f);
}

TEST(Math, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 45, 170}, {80, 300, 5}, {0, 270, 0}};
    for (auto angles : cases) {
        const Vector3 back = QuaternionToEuler(EulerToQuaternion(angles));
        const Quaternion a = EulerToQuaternion(angles), b = EulerToQuaternion(back);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1, 1e-5f) << angles.x << " " << angles.y << " " << angles.z;
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(back[i] >= 0 && back[i] < 360);
    }
}

}  // namespace
}  // namespace kv::engine
