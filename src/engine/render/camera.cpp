/*
 * Turns a camera's settings and its object's placement into matrices, a view frustum, and
 * conversions between world, viewport and screen points. The pixel rectangle comes first: aspect
 * derives from it, the projection and the way back to the world use aspect, and screen points are
 * measured against it. Screen conversions go through viewport points, so the perspective
 * arithmetic sits in the two viewport functions. Nothing is cached, so a changed field or
 * transform counts at the next call. Enabling and disabling add the camera to RenderSystem and
 * remove it, and drawing is left to that system.
 */
#include "engine/render/camera.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/render_system.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace kv::engine {
namespace {

Vector3 FiniteOr(const Vector3& value, const Vector3& fallback) { return IsFinite(value) ? value : fallback; }

}  // namespace

void Camera::Describe(ComponentTypeBuilder<Camera>& type) {
    type.Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("allowMSAA", &Camera::allowMSAA)
        .Field("targetTexture", &Camera::m_targetTexture);
}

Camera* Camera::main() {
    auto* system = RenderSystem::Find();
    if (!system) return nullptr;
    // The order of the system's list decides between several cameras with the tag.
    for (auto* camera : system->cameras())
        if (camera->sceneObject().tag() == "MainCamera" && camera->IsActiveAndEnabled()) return camera;
    return nullptr;
}

void Camera::OnEnable() { RenderSystem::Get().Add(*this); }

void Camera::OnDisable() {
    // Find may give null when the render system is gone, and then there is no list to leave.
    if (auto* system = RenderSystem::Find()) system->Remove(*this);
}

int Camera::targetWidth() const {
    if (m_targetTexture) return m_targetTexture->width();
    auto* system = RenderSystem::Find();
    // Without a render system the size is 0, so pixelRect is empty and IsDegenerate reports true.
    return system ? system->screenWidth() : 0;
}

int Camera::targetHeight() const {
    if (m_targetTexture) return m_targetTexture->height();
    auto* system = RenderSystem::Find();
    return system ? system->screenHeight() : 0;
}

ScreenRect Camera::pixelRect() const {
    auto w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    // Both edges are clamped before the size is taken, so a rectangle hanging over the target is
    // cut rather than shifted. On an 800 by 600 target, {0.5, 0, 1, 1} has its right edge cut from
    // 1.5 to 1 and gives {400, 0, 400, 600}. Written as !(x1 > x0), the test also catches values
    // that are not numbers.
    if (!(x1 > x0) || !(y1 > y0)) return {x0 * w, y0 * h, 0, 0};
    return {std::round(x0 * w), std::round(y0 * h), std::round((x1 - x0) * w), std::round((y1 - y0) * h)};
}

float Camera::aspect() const {
    ScreenRect pixels = pixelRect();
    // An empty rectangle gives 1, which avoids a division by zero.
    return pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
}

bool Camera::IsDegenerate() const {
    ScreenRect pixels = pixelRect();
    if (pixels.width < 1 || pixels.height < 1) return true;
    if (!IsFinite(worldToCameraMatrix())) return true;
    if (!std::isfinite(nearClipPlane) || !std::isfinite(farClipPlane) || !(farClipPlane > nearClipPlane)) return true;
    if (orthographic) return !std::isfinite(orthographicSize) || orthographicSize == 0;
    // Perspective needs a near plane ahead of the camera and an angle strictly between 0 and 180
    // degrees; the negated comparisons also refuse a field of view that is not a number. An
    // orthographic camera has returned above, so its near plane may be zero or negative.
    return !(nearClipPlane > 0) || !(fieldOfView > 0) || !(fieldOfView < 180);
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& placement = transform();
    // The inverse of the placement: first move by minus the position, then turn back by the
    // conjugate, which is the inverse of a unit rotation. The object's scale is left out, so
    // scaling it does not stretch the picture.
    return glm::mat4_cast(glm::conjugate(placement.rotation())) * glm::translate(Matrix4(1), -placement.position());
}

Matrix4 Camera::projectionMatrix() const {
    float ratio = aspect();
    // orthographicSize is half the height of the view: size 5 at ratio 2 shows 10 units by 20.
    // Both projections are left-handed with depth from -1 to 1, the range Frustum::FromMatrix
    // expects.
    if (orthographic)
        return glm::orthoLH_NO(-orthographicSize * ratio, orthographicSize * ratio, -orthographicSize, orthographicSize,
                               nearClipPlane, farClipPlane);
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), ratio, nearClipPlane, farClipPlane);
}

Frustum Camera::frustum() const { return Frustum::FromMatrix(projectionMatrix() * worldToCameraMatrix()); }

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 view = worldToCameraMatrix() * Vector4(world, 1);
    Vector4 clip = projectionMatrix() * view;
    // In perspective w is the distance ahead, so a point level with the camera has w 0 and cannot
    // be divided; it gets the middle of the view.
    if (clip.w == 0 || !std::isfinite(clip.w)) return {0.5f, 0.5f, 0};
    // z is the distance along the camera's forward, not clip depth, which is what
    // ViewportToWorldPoint takes back. It is negative for points behind the camera.
    Vector3 viewport(clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, view.z);
    return FiniteOr(viewport, {0.5f, 0.5f, 0});
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    float ndcX = viewport.x * 2 - 1, ndcY = viewport.y * 2 - 1;
    // Half the view's height at distance z, fixed when orthographic. With a field of view of 90
    // degrees and z 10, tan 45 is 1, so the top edge lies 10 units above the centre.
    float halfHeight = orthographic ? orthographicSize : viewport.z * std::tan(glm::radians(fieldOfView) * 0.5f);
    Vector3 local(ndcX * halfHeight * aspect(), ndcY * halfHeight, viewport.z);
    const Transform& placement = transform();
    Vector3 world = placement.position() + placement.rotation() * local;
    return FiniteOr(world, FiniteOr(placement.position(), Vector3(0)));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    ScreenRect pixels = pixelRect();
    if (pixels.width <= 0 || pixels.height <= 0) return {0.5f, 0.5f, screen.z};
    return {(screen.x - pixels.x) / pixels.width, (screen.y - pixels.y) / pixels.height, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    ScreenRect pixels = pixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Transform& placement = transform();
    Vector3 forward = FiniteOr(placement.forward(), Vector3(0, 0, 1));
    Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    Vector3 direction = forward;
    if (!orthographic) {
        // The same viewport point one unit deeper: the line through both is the ray. If the two
        // coincide, as when both fall back to the camera's position, the direction stays forward.
        Vector3 through = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1});
        Vector3 along = through - origin;
        if (glm::length(along) > 0) direction = glm::normalize(along);
    }
    return {origin, FiniteOr(direction, Vector3(0, 0, 1))};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void Camera::Render() { RenderSystem::Get().RenderCamera(*this); }

}  // namespace kv::engine
