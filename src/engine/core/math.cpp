#include "engine/core/math.h"

#include <cmath>

namespace kv::engine {
namespace {

float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Quaternion EulerToQuaternion(const Vector3& degrees) {
    const Vector3 radians = glm::radians(degrees);
    const Quaternion x = glm::angleAxis(radians.x, Vector3(1, 0, 0));
    const Quaternion y = glm::angleAxis(radians.y, Vector3(0, 1, 0));
    const Quaternion z = glm::angleAxis(radians.z, Vector3(0, 0, 1));
    return y * x * z;  // z is applied first
}

Vector3 QuaternionToEuler(const Quaternion& q) {
    // Decomposes R = Ry * Rx * Rz; the x angle comes from the third row's y term.
    const Matrix4 m = glm::mat4_cast(glm::normalize(q));
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0, z = 0;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);  // gimbal lock: fold z into y
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace kv::engine
