#pragma once

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/enum_names.h"
#include "engine/render/geometry.h"
#include "engine/render/texture.h"

#include <cstdint>

namespace kv::engine {

enum class CameraClearFlags : uint8_t { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

/// Draws the renderers of the layers in its culling mask, as seen from its object, into the screen or a render
/// texture. Cameras draw in order of depth, lowest first. The camera looks along its object's +z; screen points are
/// pixels from the bottom left of its target with z the distance ahead of the camera, viewport points the same in
/// 0 to 1. A camera whose settings or placement make no picture (no area, a far plane not beyond the near one,
/// non-finite numbers) draws nothing, and its conversions give finite stand-ins. There is no sky: Skybox clears
/// to the background colour as SolidColor does.
class Camera final : public Component {
public:
    static void Describe(ComponentTypeBuilder<Camera>& type);

    /// The first enabled camera tagged "MainCamera", or null.
    static Camera* main();

    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
    uint32_t cullingMask = 0xFFFFFFFFu;
    bool orthographic = false;
    float orthographicSize = 5;
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    ScreenRect rect{0, 0, 1, 1};  // the part of the target drawn into, in 0 to 1
    bool allowMSAA = true;

    const RenderTexturePtr& targetTexture() const { return m_targetTexture; }
    void SetTargetTexture(RenderTexturePtr texture) { m_targetTexture = std::move(texture); }

    /// Width and height of the target, and the drawn part of it in pixels.
    int targetWidth() const;
    int targetHeight() const;
    ScreenRect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    float aspect() const;

    bool IsDegenerate() const;
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;
    Frustum frustum() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    /// The ray from the near plane through a point; orthographic rays all run along the camera's forward.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    /// Draws this camera now into its target, also when headless.
    void Render();

    void OnEnable() override;
    void OnDisable() override;

private:
    RenderTexturePtr m_targetTexture;
};

// The names of the enumerations above that component fields hold, for the component reference.
inline constexpr EnumName kCameraClearFlagsNames[] = {{1, "Skybox"}, {2, "SolidColor"}, {3, "Depth"}, {4, "Nothing"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<CameraClearFlags> = kCameraClearFlagsNames;

}  // namespace kv::engine
