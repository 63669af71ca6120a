#pragma once

#include "engine/core/asset.h"
#include "engine/core/component_type.h"
#include "engine/core/enum_names.h"
#include "engine/gui/rect.h"
#include "engine/gui/ui_behaviour.h"

#include <cstdint>
#include <vector>

namespace kv::engine {

class Graphic;

/// A vertex as a canvas hands it to drawing: world position (screen pixels for the screen-space canvases),
/// colour as 8-bit red, green, blue, alpha and texture coordinate.
struct CanvasVertex {
    Vector3 position;
    uint8_t color[4];
    Vector2 uv;
};

/// Consecutive triangles that share a texture and a material: one draw call.
struct CanvasBatch {
    AssetPtr texture;   // null: plain white
    AssetPtr material;  // null: the default interface material
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

/// Everything one canvas draws, in order.
struct CanvasMesh {
    std::vector<CanvasVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<CanvasBatch> batches;
};

/// The area that interface elements are drawn into. A root canvas in screen space covers the screen: its rect
/// transform is sized to the screen divided by the scale factor and scaled by it, so that world units are screen
/// pixels (origin at the lower left). A canvas below another canvas draws its own part of the tree and sorts
/// with its parent unless it overrides sorting. The batches are only rebuilt when something under it changed.
class Canvas final : public UiBehaviour {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    static void Describe(ComponentTypeBuilder<Canvas>& type);

    RenderMode renderMode() const { return m_renderMode; }
    void SetRenderMode(RenderMode mode);
    /// The camera a screen-space-camera or world-space canvas is seen through; the renderer reads it.
    const Ref<Object>& worldCamera() const { return m_worldCamera; }
    void SetWorldCamera(Ref<Object> camera) { m_worldCamera = camera; }
    float planeDistance() const { return m_planeDistance; }
    void SetPlaneDistance(float distance) { m_planeDistance = distance; }
    bool pixelPerfect() const { return m_pixelPerfect; }
    void SetPixelPerfect(bool pixelPerfect);

    bool overrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool overrideSorting);
    /// The order this canvas sorts by: its own for a root or an overriding canvas, else its parent canvas's.
    int sortingOrder() const;
    void SetSortingOrder(int order);

    /// Where the screen's pixels lie in the world for this canvas: on the plane at `planeDistance` before the
    /// world camera for a screen-space-camera canvas whose camera the system can place, else the pixels themselves.
    ScreenPlane screenPlane() const;

    float scaleFactor() const;
    void SetScaleFactor(float factor);
    float referencePixelsPerUnit() const { return m_referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float ppu) { m_referencePixelsPerUnit = ppu; }

    bool isRootCanvas() const;
    Canvas& rootCanvas();
    /// The nearest enabled canvas strictly above this one, or null.
    Canvas* parentCanvas() const;

    /// Something drawn by this canvas changed; the batches are rebuilt before the next drawing.
    void SetDirty() { m_dirty = true; }
    bool dirty() const { return m_dirty; }
    /// Rebuilds the batches when something changed; returns whether it did.
    bool Rebuild();
    /// Every graphic below this canvas rebuilds its mesh (after a change of scale).
    void SetGraphicsDirty();
    const CanvasMesh& mesh() const { return m_mesh; }
    /// The graphics drawn at the last rebuild, in drawing order.
    const std::vector<Graphic*>& drawnGraphics() const { return m_drawn; }
    size_t rebuildCount() const { return m_rebuildCount; }

    /// Order among all canvases of a frame: set when the system sorts them.
    int drawOrder() const { return m_drawOrder; }

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnRectTransformMoved() override { SetDirty(); }

private:
    friend class GuiSystem;
    void Collect(Transform& at, const std::vector<Rect>& clips);
    void Append(Graphic& graphic, const Rect* clip);

    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Object> m_worldCamera;
    float m_planeDistance = 100;
    bool m_pixelPerfect = false;
    bool m_overrideSorting = false;
    int m_sortingOrder = 0;
    float m_scaleFactor = 1;
    float m_referencePixelsPerUnit = 100;
    bool m_dirty = true;
    CanvasMesh m_mesh;
    std::vector<Graphic*> m_drawn;
    size_t m_rebuildCount = 0;
    int m_drawOrder = 0;
};

// The names of the enumerations above that component fields hold, for the component reference.
inline constexpr EnumName kCanvasRenderModeNames[] = {
    {0, "ScreenSpaceOverlay"}, {1, "ScreenSpaceCamera"}, {2, "WorldSpace"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<Canvas::RenderMode> = kCanvasRenderModeNames;

}  // namespace kv::engine
