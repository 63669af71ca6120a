#pragma once

#include "engine/core/component_type.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/gui/canvas.h"
#include "engine/gui/mask.h"

#include <string_view>
#include <vector>

namespace kv {

/// Fixes where an element draws relative to the panel around it. An interface element (`isUI`) gets a canvas of
/// its own with the sorting order `order`. 3D content shown inside a panel (particle effects) has its renderers
/// sorted just above the panel's canvas, hides its children while it lies outside the visible area of an
/// enclosing mask, and moves to the layer "Water" while the panel's canvas is disabled. It is placed on panel
/// elements in advance; the set-up waits a moment after each enable, so that the panel around it stands.
class UIDepth final : public engine::Component {
public:
    static constexpr std::string_view kName = "UIDepth";
    static constexpr float kSetupDelay = 0.1f;
    /// Content counts as outside once it comes closer than this to an edge of the visible area, in interface units.
    static constexpr float kClipMargin = 30;

    static void Describe(engine::ComponentTypeBuilder<UIDepth>& type);

    /// Whether content at a position relative to the mask lies inside a visible area of that size.
    static bool IsInside(engine::Vector2 relative, float width, float height);

    int order = 0;
    bool isUI = true;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDestroy() override;

    /// The set-up that each enable schedules.
    void init();

    bool needsToClip() const { return m_bNeedToClip; }
    const engine::Vector3& relativePos() const { return m_relativePos; }
    float rectTransformWidth() const { return m_rectTransformWidth; }
    float rectTransformHeight() const { return m_rectTransformHeight; }
    engine::Canvas* parentCanvas() const { return m_parentCanvas.get(); }
    int currentLayer() const { return m_currentLayer; }

private:
    void SetUpInterfaceElement();
    void SetUpContent();
    void FindClipMask();
    /// The object's position relative to the mask: local positions summed up to the mask's own object.
    engine::Vector3 PositionRelativeToMask() const;
    void ShowChildren(bool show);
    void FollowCanvasEnabled();

    std::vector<engine::Ref<engine::Transform>> m_allChilds;
    bool m_bNeedToClip = false;
    engine::Ref<engine::ClippingMask> m_clipMask;
    engine::Vector3 m_relativePos{0};
    float m_rectTransformWidth = 0;
    float m_rectTransformHeight = 0;
    engine::Ref<engine::Canvas> m_parentCanvas;
    int m_currentLayer = 0;  // 0: not recorded yet
    bool m_canvasEnable = true;
    engine::InvokeId m_pendingSetup = 0;
};

}  // namespace kv
