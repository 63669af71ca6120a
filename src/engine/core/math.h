#pragma once

// Vectors, rotations and colours. Space is left-handed with y up and +z ahead (GLM_FORCE_LEFT_HANDED is set for
// every target); Euler angles are degrees applied z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kv::engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

/// Red, green, blue and alpha in 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

/// The rotation of Euler angles in degrees: z first, then x, then y.
Quaternion EulerToQuaternion(const Vector3& degrees);
/// Euler angles in degrees, each in [0, 360), that EulerToQuaternion turns back into the rotation.
Vector3 QuaternionToEuler(const Quaternion& rotation);

}  // namespace kv::engine
