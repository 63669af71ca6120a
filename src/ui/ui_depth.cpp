/*
 * Sets up an element's drawing order a moment after each enable, then keeps 3D content in step
 * with the panel around it. init takes one of two ways by isUI: a canvas of its own, or a search
 * upwards for the mask and canvas that enclose the content. What the search finds is kept in
 * members that OnUpdate reads each frame to show or hide the children and to switch the layer.
 * Before the first init those members are empty and OnUpdate changes nothing.
 */
#include "ui/ui_depth.h"

#include "assets/render_layers.h"
#include "engine/core/scene_object.h"
#include "engine/gui/canvas.h"
#include "engine/gui/event_system.h"
#include "engine/gui/mask.h"
#include "engine/gui/rect_transform.h"
#include "ui/renderer_sorting.h"

namespace kv {

using engine::Transform;

namespace {

/// The component of the nearest ancestor that has one, searching from the parent upwards, enabled or not.
template <class T>
T* NearestAbove(const Transform& from) {
    // Starts at the parent, so a canvas or mask on the object itself is not found.
    for (Transform* at = from.parent(); at; at = at->parent())
        if (auto* found = at->sceneObject().GetComponent<T>()) return found;
    return nullptr;
}

}  // namespace

void UIDepth::Describe(engine::ComponentTypeBuilder<UIDepth>& type) {
    type.Field("order", &UIDepth::order).Field("isUI", &UIDepth::isUI);
}

// An area of 400 by 200 admits x above -170 up to 170 and y from -70 to 70. An area no wider than
// 60 admits nothing.
bool UIDepth::IsInside(engine::Vector2 relative, float width, float height) {
    // The margin hides content before it reaches an edge, where the mask would cut it; only the left test is strict.
    return relative.x - kClipMargin > -width / 2 && relative.x + kClipMargin <= width / 2 &&
           relative.y + kClipMargin <= height / 2 && relative.y - kClipMargin >= -height / 2;
}

void UIDepth::OnEnable() {
    m_pendingSetup = Invoke(kSetupDelay, [this] { init(); });
}

void UIDepth::OnDisable() {
    // Without this, an object disabled within the delay would still be set up.
    if (m_pendingSetup) CancelInvoke(m_pendingSetup);
    m_pendingSetup = 0;
}

void UIDepth::init() {
    m_pendingSetup = 0;
    m_bNeedToClip = false;
    auto& children = transform().children();
    if (!children.empty()) {
        m_allChilds.assign(children.begin(), children.end());
        // Clipping may have left the children hidden; they start visible again, and the next
        // update decides anew.
        if (!isUI)
            for (auto& child : m_allChilds) child->sceneObject().SetActive(true);
    }
    // Recorded once, as a later enable may find the object on the layer "Water", which must not be
    // taken for its own.
    if (m_currentLayer == 0) m_currentLayer = sceneObject().layer();
    if (isUI)
        SetUpInterfaceElement();
    else
        SetUpContent();
}

void UIDepth::SetUpInterfaceElement() {
    auto& object = sceneObject();
    auto* canvas = object.GetComponent<engine::Canvas>();
    // Added where missing, so a repeated enable reuses the same canvas.
    if (!canvas) canvas = &object.AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(order);
    if (!object.GetComponent<engine::GraphicRaycaster>()) object.AddComponent<engine::GraphicRaycaster>();
}

void UIDepth::SetUpContent() {
    // Comes before the canvas test, so clipping works even without a canvas above.
    FindClipMask();
    m_parentCanvas = NearestAbove<engine::Canvas>(transform());
    if (!m_parentCanvas) return;
    const int canvasOrder = m_parentCanvas->sortingOrder();
    // A canvas of order 10 makes the content's order 11. Below 1, order and the renderers' sorting
    // are left as they are.
    if (canvasOrder >= 1) {
        order = canvasOrder + 1;
        RendererSorting::Current().SetSortingOrderBelow(sceneObject(), order);
    }
}

void UIDepth::FindClipMask() {
    m_rectTransformWidth = 0;
    m_rectTransformHeight = 0;
    // A Mask at any height is preferred; a RectMask2D counts just where no Mask is found.
    engine::ClippingMask* mask = NearestAbove<engine::Mask>(transform());
    if (!mask) mask = NearestAbove<engine::RectMask2D>(transform());
    m_clipMask = mask;
    if (!mask) return;
    m_bNeedToClip = true;
    // The visible area is the size of the mask's parent. If that has no RectTransform, the size
    // stays 0 and IsInside rejects every position.
    auto* areaParent = mask->transform().parent();
    if (auto* area = dynamic_cast<engine::RectTransform*>(areaParent)) {
        m_rectTransformWidth = area->sizeDelta().x;
        m_rectTransformHeight = area->sizeDelta().y;
    }
}

engine::Vector3 UIDepth::PositionRelativeToMask() const {
    if (!m_clipMask) return engine::Vector3(0);
    const Transform* maskTransform = &m_clipMask->transform();
    engine::Vector3 position = transform().localPosition();
    for (const Transform* at = transform().parent(); at; at = at->parent()) {
        // Adds the mask's own offset before stopping, so offsets 10, 5 and 100 for object, parent
        // and mask give 115, measured from the mask's parent.
        position += at->localPosition();
        if (at == maskTransform) break;
    }
    return position;
}

void UIDepth::OnUpdate() {
    if (m_bNeedToClip) {
        m_relativePos = PositionRelativeToMask();
        ShowChildren(IsInside({m_relativePos.x, m_relativePos.y}, m_rectTransformWidth, m_rectTransformHeight));
    }
    FollowCanvasEnabled();
}

void UIDepth::ShowChildren(bool show) {
    for (auto& child : m_allChilds)
        if (child && child->sceneObject().activeSelf() != show) child->sceneObject().SetActive(show);
}

void UIDepth::FollowCanvasEnabled() {
    // Acts on a change alone, which spares the walk over all descendants in other frames.
    // m_canvasEnable starts true, so a canvas disabled from the outset also counts as a change.
    if (!m_parentCanvas || m_parentCanvas->enabled() == m_canvasEnable) return;
    m_canvasEnable = m_parentCanvas->enabled();
    RenderLayers::SetLayerRecursively(sceneObject(), m_canvasEnable ? m_currentLayer : RenderLayers::Water);
}

void UIDepth::OnDestroy() { m_parentCanvas = nullptr; }

}  // namespace kv
