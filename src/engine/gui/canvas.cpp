/*
 * Gathers the graphics below a canvas into one mesh of world-space vertices, cut into batches by
 * texture and material. Setters and hierarchy callbacks only raise dirty flags; Rebuild does the
 * work later by walking the tree depth first with Collect, which hands each enabled graphic to
 * Append together with the clip rectangle in force. Append rebuilds the graphic's own mesh, clips
 * and tints it, and records the graphic's place in drawing order as its depth. An enabled canvas
 * further down ends the walk there and draws its own part, taking scale and, unless it overrides
 * it, sorting order from the canvases above.
 */
#include "engine/gui/canvas.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/gui/graphic.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/mask.h"
#include "engine/gui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace kv::engine {

// Only settings are described; the dirty flag, mesh and draw order are worked out at run time.
void Canvas::Describe(ComponentTypeBuilder<Canvas>& type) {
    type.Field("renderMode", &Canvas::m_renderMode)
        .Field("worldCamera", &Canvas::m_worldCamera)
        .Field("planeDistance", &Canvas::m_planeDistance)
        .Field("pixelPerfect", &Canvas::m_pixelPerfect)
        .Field("overrideSorting", &Canvas::m_overrideSorting)
        .Field("sortingOrder", &Canvas::m_sortingOrder)
        .Field("scaleFactor", &Canvas::m_scaleFactor)
        .Field("referencePixelsPerUnit", &Canvas::m_referencePixelsPerUnit);
}

void Canvas::SetRenderMode(RenderMode mode) {
    m_renderMode = mode;
    SetDirty();
}

void Canvas::SetPixelPerfect(bool pixelPerfect) {
    if (pixelPerfect == m_pixelPerfect) return;
    m_pixelPerfect = pixelPerfect;
    SetGraphicsDirty();
}

void Canvas::SetOverrideSorting(bool overrideSorting) { m_overrideSorting = overrideSorting; }
void Canvas::SetSortingOrder(int order) { m_sortingOrder = order; }

// Climbs until it meets an overriding canvas or the root. With a root at 2, a child holding 5
// sorts by 2, or by 5 once it overrides.
int Canvas::sortingOrder() const {
    if (m_overrideSorting) return m_sortingOrder;
    if (auto* parent = parentCanvas()) return parent->sortingOrder();
    return m_sortingOrder;
}

ScreenPlane Canvas::screenPlane() const {
    if (m_renderMode != RenderMode::ScreenSpaceCamera || !m_worldCamera) return {};
    auto* system = Engine::Current().FindService<GuiSystem>();
    if (!system) return {};
    return system->PlaneOfCamera(*m_worldCamera, m_planeDistance).value_or(ScreenPlane{});
}

// The topmost enabled canvas decides the scale, so a factor set on a nested canvas is stored but
// has no effect while it has a parent canvas.
float Canvas::scaleFactor() const {
    if (auto* parent = parentCanvas()) return parent->scaleFactor();
    return m_scaleFactor;
}

void Canvas::SetScaleFactor(float factor) {
    // Written as a negated comparison so that NaN is refused along with zero and negative factors.
    if (!(factor > 0) || factor == m_scaleFactor) return;
    m_scaleFactor = factor;
    SetGraphicsDirty();
}

// Disabled canvases are stepped over. The result is not cached, so each call walks the ancestors
// again.
Canvas* Canvas::parentCanvas() const {
    for (Transform* at = transform().parent(); at; at = at->parent())
        if (auto* canvas = at->sceneObject().GetComponent<Canvas>(); canvas && canvas->enabled()) return canvas;
    return nullptr;
}

bool Canvas::isRootCanvas() const { return parentCanvas() == nullptr; }

Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    while (auto* parent = root->parentCanvas()) root = parent;
    return *root;
}

void Canvas::OnEnable() {
    GuiSystem::Current().Register(*this);
    SetGraphicsDirty();
    if (auto* parent = parentCanvas()) parent->SetDirty();  // it no longer draws this part of the tree
}

void Canvas::OnDisable() {
    // Looks the system up instead of assuming it, so that disabling also works when there is none.
    if (auto* system = Engine::Current().FindService<GuiSystem>()) system->Unregister(*this);
    // The graphics must look up their canvas again, since this one no longer draws them.
    for (auto* graphic : sceneObject().GetComponentsInChildren<Graphic>(true)) graphic->m_canvasKnown = false;
    // The parent's walk no longer stops at this canvas, so it has to take these graphics into its
    // own batches.
    if (auto* parent = parentCanvas()) parent->SetDirty();
}

// Other ancestors can mean another scale factor, so the meshes are redone and not just the
// batches.
void Canvas::OnTransformParentChanged() { SetGraphicsDirty(); }

void Canvas::SetGraphicsDirty() {
    SetDirty();
    for (auto* graphic : sceneObject().GetComponentsInChildren<Graphic>(true)) {
        graphic->m_canvasKnown = false;
        graphic->m_verticesDirty = true;
    }
}

bool Canvas::Rebuild() {
    if (!m_dirty) return false;
    // CanvasLayer compares this count with the one it last copied, so it has to grow with each
    // real rebuild.
    ++m_rebuildCount;
    m_mesh.vertices.clear();
    m_mesh.indices.clear();
    m_mesh.batches.clear();
    m_drawn.clear();
    // An empty list means that nothing clips yet.
    std::vector<Rect> clips;
    Collect(transform(), clips);
    m_dirty = false;  // the meshes rebuilt while collecting marked it again
    return true;
}

void Canvas::Collect(Transform& at, const std::vector<Rect>& clips) {
    auto& object = at.sceneObject();
    // The walk only descends into active objects, so the object's own flag tells whether it is active.
    if (!(&at == &transform() ? object.activeInHierarchy() : object.activeSelf()) || object.IsDestroying()) return;
    if (&at != &transform())
        if (auto* nested = object.GetComponent<Canvas>(); nested && nested->enabled()) return;  // draws itself

    // Each entry was already intersected with the one before it, so the last alone stands for all
    // the masks above.
    const Rect* clip = clips.empty() ? nullptr : &clips.back();
    std::vector<Rect> inner;
    const std::vector<Rect>* childClips = &clips;
    // A mask limits the children only: this object's own graphics are cut by the outer clip, or
    // left out when the mask hides its graphic.
    bool drawOwnGraphic = true;
    for (auto& component : object.components()) {
        auto* mask = dynamic_cast<ClippingMask*>(component.get());
        if (!mask || !mask->enabled()) continue;
        if (auto* shaped = dynamic_cast<Mask*>(mask)) drawOwnGraphic = shaped->showMaskGraphic();
        Rect area = mask->clipRect();
        // For example, x from 0 to 100 inside an outer clip from 60 to 200 leaves 60 to 100.
        if (clip) area = area.Intersect(*clip);
        inner = clips;
        inner.push_back(area);
        childClips = &inner;
    }
    for (auto& component : object.components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (!graphic || !graphic->enabled() || graphic->IsDestroying()) continue;
        // Stays at -1 unless Append gives the graphic a place, so a hidden, culled or wholly
        // clipped graphic counts as not drawn.
        graphic->m_depth = -1;
        if (drawOwnGraphic) Append(*graphic, clip);
    }
    // Children come after their parent and in sibling order, so later ones are drawn over earlier
    // ones.
    for (auto* child : at.children()) Collect(*child, *childClips);
}

namespace {

// Adding a half rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, which
// truncates to 255.
uint8_t ToByte(float channel) { return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

UIVertex Lerp(const UIVertex& a, const UIVertex& b, float t) {
    UIVertex v;
    v.position = a.position + (b.position - a.position) * t;
    v.uv0 = a.uv0 + (b.uv0 - a.uv0) * t;
    v.color = {a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
               a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t};
    return v;
}

// Cuts a convex polygon (world positions) to one side of an axis-aligned line.
void ClipPolygon(std::vector<UIVertex>& polygon, std::vector<UIVertex>& scratch, int axis, float limit,
                 bool keepBelow) {
    // Walks the edges, keeping inside corners and adding a point where an edge crosses the limit.
    // Keeping x up to 10 of the triangle (0,0), (20,0), (0,20) gives (0,0), (10,0), (10,10),
    // (0,20).
    scratch.clear();
    auto inside = [&](const UIVertex& v) { return keepBelow ? v.position[axis] <= limit : v.position[axis] >= limit; };
    for (size_t i = 0; i < polygon.size(); ++i) {
        const UIVertex& a = polygon[i];
        const UIVertex& b = polygon[(i + 1) % polygon.size()];
        const bool aIn = inside(a), bIn = inside(b);
        if (aIn) scratch.push_back(a);
        if (aIn != bIn) {
            // The ends lie on different sides of the limit, so their coordinates differ and the
            // divisor is not zero.
            const float t = (limit - a.position[axis]) / (b.position[axis] - a.position[axis]);
            scratch.push_back(Lerp(a, b, t));
        }
    }
    polygon.swap(scratch);
}

// Shoelace sum over x and y; depth is ignored and the sign dropped, so winding does not matter.
// The corners (0,0), (4,0), (0,3) sum to 12 and give 6.
float PolygonArea(const std::vector<UIVertex>& polygon) {
    float twice = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vector3& a = polygon[i].position;
        const Vector3& b = polygon[(i + 1) % polygon.size()].position;
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

}  // namespace

void Canvas::Append(Graphic& graphic, const Rect* clip) {
    // Has to come before the renderer is read, because it can replace the mesh, texture and
    // material used below.
    graphic.Rebuild();
    auto& renderer = graphic.canvasRenderer();
    if (!renderer.enabled() || renderer.cull()) return;
    const auto& local = renderer.mesh();
    // A graphic without triangles still gets a place in the drawing order, unlike one that is
    // clipped away.
    if (local.indices().empty()) {
        graphic.m_depth = static_cast<int>(m_drawn.size());
        m_drawn.push_back(&graphic);
        return;
    }
    const Matrix4& toWorld = graphic.transform().localToWorldMatrix();
    const Color tint = renderer.GetColor();

    // Only the last batch is compared, since joining an earlier one would change what overlaps
    // what. Textures A, A, B, A make three batches.
    if (m_mesh.batches.empty() || m_mesh.batches.back().texture != renderer.texture() ||
        m_mesh.batches.back().material != renderer.material())
        m_mesh.batches.push_back(
            {renderer.texture(), renderer.material(), static_cast<uint32_t>(m_mesh.indices.size()), 0});
    auto& batch = m_mesh.batches.back();

    // The renderer's colour is baked into the vertices, which is why changing it marks the canvas
    // dirty.
    auto emit = [&](const UIVertex& v) {
        CanvasVertex out;
        out.position = v.position;
        out.color[0] = ToByte(v.color.r * tint.r);
        out.color[1] = ToByte(v.color.g * tint.g);
        out.color[2] = ToByte(v.color.b * tint.b);
        out.color[3] = ToByte(v.color.a * tint.a);
        out.uv = v.uv0;
        m_mesh.vertices.push_back(out);
    };

    const auto& vertices = local.vertices();
    const auto& indices = local.indices();
    const size_t before = m_mesh.indices.size();
    if (!clip) {
        // Local indices count from this graphic's first vertex: with 8 vertices already in the
        // mesh, local index 2 becomes 10.
        const auto base = static_cast<uint32_t>(m_mesh.vertices.size());
        for (const auto& v : vertices) {
            UIVertex world = v;
            world.position = Vector3(toWorld * Vector4(v.position, 1));
            emit(world);
        }
        for (uint32_t index : indices) m_mesh.indices.push_back(base + index);
    } else {
        std::vector<UIVertex> polygon, scratch;
        // An incomplete triple at the end is ignored.
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            polygon.clear();
            for (size_t k = 0; k < 3; ++k) {
                UIVertex world = vertices[indices[t + k]];
                world.position = Vector3(toWorld * Vector4(world.position, 1));
                polygon.push_back(world);
            }
            // Each of the four cuts adds at most one corner to a convex shape, so a triangle ends
            // with no more than seven.
            ClipPolygon(polygon, scratch, 0, clip->xMin(), false);
            if (!polygon.empty()) ClipPolygon(polygon, scratch, 0, clip->xMax(), true);
            if (!polygon.empty()) ClipPolygon(polygon, scratch, 1, clip->yMin(), false);
            if (!polygon.empty()) ClipPolygon(polygon, scratch, 1, clip->yMax(), true);
            if (polygon.size() < 3 || PolygonArea(polygon) < 1e-4f) continue;  // gone, or cut to a sliver
            const auto base = static_cast<uint32_t>(m_mesh.vertices.size());
            for (auto& v : polygon) emit(v);
            // The polygon is still convex, so a fan from its first corner covers it: five corners
            // give (0,1,2), (0,2,3) and (0,3,4).
            for (uint32_t k = 1; k + 1 < polygon.size(); ++k) {
                m_mesh.indices.push_back(base);
                m_mesh.indices.push_back(base + k);
                m_mesh.indices.push_back(base + k + 1);
            }
        }
    }
    batch.indexCount += static_cast<uint32_t>(m_mesh.indices.size() - before);
    // Only a batch opened for this graphic can be empty here, as earlier ones were kept for having
    // indices.
    if (batch.indexCount == 0) m_mesh.batches.pop_back();
    // Wholly clipped away: not drawn, and not hit either.
    if (m_mesh.indices.size() == before) return;
    graphic.m_depth = static_cast<int>(m_drawn.size());
    m_drawn.push_back(&graphic);
}

}  // namespace kv::engine
