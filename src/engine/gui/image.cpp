/*
 * Builds the vertices that show a sprite or a plain texture over an interface rectangle. The
 * setters store a value and mark the graphic dirty; the mesh is made in OnPopulateMesh, which
 * clears it and, for a sprite, picks a generator by image type. Quads go through one shared
 * AddQuad helper, while pies are fans of triangles around a centre. Pie angles are degrees against
 * the clock from the positive x axis with y pointing up, and become radians only for RayToEdge.
 */
#include "engine/gui/image.h"

#include "engine/gui/canvas.h"
#include "engine/gui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace kv::engine {

void Image::Describe(ComponentTypeBuilder<Image>& type) {
    DescribeGraphic(type);
    type.Field("sprite", &Image::m_sprite)
        .Field("type", &Image::m_type)
        .Field("preserveAspect", &Image::m_preserveAspect)
        .Field("fillCenter", &Image::m_fillCenter)
        .Field("fillMethod", &Image::m_fillMethod)
        .Field("fillOrigin", &Image::m_fillOrigin)
        .Field("fillClockwise", &Image::m_fillClockwise)
        .Field("fillAmount", &Image::m_fillAmount);
}

void Image::SetSprite(SpritePtr sprite) {
    if (sprite == m_sprite) return;
    m_sprite = std::move(sprite);
    SetAllDirty();
}

// The type also decides the preferred size (borders alone for sliced and tiled images), so more
// than the vertices goes stale.
void Image::SetType(Type type) {
    m_type = type;
    SetAllDirty();
}

void Image::SetPreserveAspect(bool preserve) {
    m_preserveAspect = preserve;
    SetVerticesDirty();
}

void Image::SetFillCenter(bool fill) {
    m_fillCenter = fill;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method) {
    m_fillMethod = method;
    SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
    m_fillOrigin = origin;
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool clockwise) {
    m_fillClockwise = clockwise;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    // NaN would pass through std::clamp unchanged and never compare equal below, so non-finite
    // amounts become 0 first.
    amount = std::clamp(std::isfinite(amount) ? amount : 0.0f, 0.0f, 1.0f);
    if (amount == m_fillAmount) return;
    m_fillAmount = amount;
    SetVerticesDirty();
}

AssetPtr Image::mainTexture() const { return m_sprite ? m_sprite->texture() : nullptr; }

// A sprite of 200 pixels per unit on a canvas with reference 100 gives 2, so 64 sprite pixels
// cover 32 interface units. Without a sprite or a canvas that side counts as 100, and a reference
// of 0 or less gives 1 instead of a division by zero.
float Image::pixelsPerUnit() {
    const float spritePixels = m_sprite ? m_sprite->pixelsPerUnit() : 100;
    const float reference = canvas() ? canvas()->referencePixelsPerUnit() : 100;
    return reference > 0 ? spritePixels / reference : 1;
}

void Image::SetNativeSize() {
    auto* rect = rectTransform();
    if (!m_sprite || !rect) return;
    const Vector2 size = m_sprite->rect().size() / pixelsPerUnit();
    // The size delta states the full size only while both anchors coincide, so the upper anchor is
    // moved onto the lower one first.
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta(size);
}

float Image::preferredWidth() const {
    if (!m_sprite) return 0;
    const float ppu = const_cast<Image*>(this)->pixelsPerUnit();
    // The middle of a sliced image can shrink to nothing, so only the left and right borders ask
    // for room: borders of 10 and 10 at 2 pixels per unit prefer a width of 10.
    if (m_type == Type::Sliced || m_type == Type::Tiled) return (m_sprite->border().x + m_sprite->border().z) / ppu;
    return m_sprite->rect().width / ppu;
}

float Image::preferredHeight() const {
    if (!m_sprite) return 0;
    const float ppu = const_cast<Image*>(this)->pixelsPerUnit();
    if (m_type == Type::Sliced || m_type == Type::Tiled) return (m_sprite->border().y + m_sprite->border().w) / ppu;
    return m_sprite->rect().height / ppu;
}

// Shrinks one side until the rectangle has the sprite's proportions; the pivot shares out the
// space left over. A 200x100 sprite in a 100x100 rectangle at y 0 with pivot 0.5 becomes 50 high
// at y 25. Heights of 0 or less return the rectangle unchanged, as no ratio can be formed.
Rect Image::PreserveAspect(Rect rect) const {
    if (!m_preserveAspect || !m_sprite || m_sprite->rect().height <= 0 || rect.height <= 0) return rect;
    const float spriteRatio = m_sprite->rect().width / m_sprite->rect().height;
    const float rectRatio = rect.width / rect.height;
    const Vector2 pivot = rectTransform() ? rectTransform()->pivot() : Vector2(0.5f);
    if (spriteRatio > rectRatio) {
        const float height = rect.width / spriteRatio;
        rect.y += (rect.height - height) * pivot.y;
        rect.height = height;
    } else {
        const float width = rect.height * spriteRatio;
        rect.x += (rect.width - width) * pivot.x;
        rect.width = width;
    }
    return rect;
}

void Image::OnPopulateMesh(VertexHelper& mesh) {
    mesh.Clear();
    const Rect rect = GetPixelAdjustedRect();
    const Vector4 uv = m_sprite ? m_sprite->outerUV() : Vector4(0, 0, 1, 1);
    switch (m_type) {
        case Type::Simple: GenerateSimple(mesh, PreserveAspect(rect), uv); break;
        case Type::Sliced:
        case Type::Tiled:
            // GenerateSliced reads the sprite unchecked, so this test must guard it. Without
            // borders there is nothing to slice and the whole rectangle is one stretched quad,
            // with preserveAspect not applied.
            if (m_sprite && m_sprite->border() != Vector4(0))
                GenerateSliced(mesh, rect);
            else
                GenerateSimple(mesh, rect, uv);
            break;
        case Type::Filled: GenerateFilled(mesh, PreserveAspect(rect), uv); break;
    }
}

namespace {

void AddQuad(VertexHelper& mesh, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color) {
    const UIVertex corners[4] = {{{min.x, min.y, 0}, color, {uvMin.x, uvMin.y}},
                                 {{min.x, max.y, 0}, color, {uvMin.x, uvMax.y}},
                                 {{max.x, max.y, 0}, color, {uvMax.x, uvMax.y}},
                                 {{max.x, min.y, 0}, color, {uvMax.x, uvMin.y}}};
    mesh.AddQuad(corners);
}

}  // namespace

void Image::GenerateSimple(VertexHelper& mesh, const Rect& rect, Vector4 uv) {
    AddQuad(mesh, rect.min(), rect.max(), {uv.x, uv.y}, {uv.z, uv.w}, m_color);
}

void Image::GenerateSliced(VertexHelper& mesh, const Rect& rect) {
    const Vector4 outer = m_sprite->outerUV();
    const Vector4 inner = m_sprite->innerUV();
    // Borders are held as left, bottom, right, top, so axis and axis + 2 are the two opposite
    // sides. With borders 30 and 10 in a width of 20, the loop below scales them to 15 and 5.
    Vector4 border = m_sprite->border() / pixelsPerUnit();
    // Borders wider than the rectangle shrink in proportion, so the slices never overlap.
    for (int axis = 0; axis < 2; ++axis) {
        const float total = border[axis] + border[axis + 2];
        const float size = rect.size()[axis];
        if (total > size && total > 0) {
            border[axis] *= size / total;
            border[axis + 2] *= size / total;
        }
    }
    const float xs[4] = {rect.xMin(), rect.xMin() + border.x, rect.xMax() - border.z, rect.xMax()};
    const float ys[4] = {rect.yMin(), rect.yMin() + border.y, rect.yMax() - border.w, rect.yMax()};
    // The texture cuts stay at the sprite's own borders even when the drawn borders were shrunk,
    // so a squeezed border still shows its full picture.
    const float us[4] = {outer.x, inner.x, inner.z, outer.z};
    const float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            if (!m_fillCenter && x == 1 && y == 1) continue;
            // Drops slices without area, such as the middle column when the borders take up the
            // whole width.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
            AddQuad(mesh, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, m_color);
        }
}

void Image::GenerateFilled(VertexHelper& mesh, const Rect& rect, Vector4 uv) {
    if (m_fillAmount <= 0) return;
    if (m_fillMethod == FillMethod::Horizontal || m_fillMethod == FillMethod::Vertical) {
        const int axis = m_fillMethod == FillMethod::Horizontal ? 0 : 1;
        Vector2 min = rect.min(), max = rect.max();
        Vector2 uvMin(uv.x, uv.y), uvMax(uv.z, uv.w);
        const float cut = rect.size()[axis] * m_fillAmount;
        // Texture coordinates are cut by the same share as the rectangle, so the picture is
        // uncovered rather than squeezed. At amount 0.25 a 200 wide bar draws 50 units with the
        // first quarter of the texture, or the last quarter from origin 1.
        const float uvCut = (uvMax[axis] - uvMin[axis]) * m_fillAmount;
        if (m_fillOrigin == 1) {
            min[axis] = max[axis] - cut;
            uvMin[axis] = uvMax[axis] - uvCut;
        } else {
            max[axis] = min[axis] + cut;
            uvMax[axis] = uvMin[axis] + uvCut;
        }
        AddQuad(mesh, min, max, uvMin, uvMax, m_color);
        return;
    }
    GenerateRadial(mesh, rect, uv);
}

namespace {

constexpr float kPi = 3.14159265358979f;

float Radians(float degrees) { return degrees * kPi / 180.0f; }

// Where a ray from a point inside (or on the edge of) the rectangle leaves it.
Vector2 RayToEdge(const Rect& rect, Vector2 from, float angle) {
    const Vector2 direction(std::cos(angle), std::sin(angle));
    float t = 1e30f;
    for (int axis = 0; axis < 2; ++axis) {
        // A ray along an axis has a tiny nonzero part on the other one. From the lower left corner
        // at 90 degrees, that part would meet the left edge at distance 0 and collapse the ray
        // onto its start.
        if (std::abs(direction[axis]) < 1e-6f) continue;
        const float edge = direction[axis] > 0 ? rect.max()[axis] : rect.min()[axis];
        const float candidate = (edge - from[axis]) / direction[axis];
        if (candidate >= 0) t = std::min(t, candidate);
    }
    // If neither axis gave a distance, t still holds its huge starting value and the point itself
    // is returned.
    return t < 1e29f ? from + direction * t : from;
}

}  // namespace

void Image::GenerateRadial(VertexHelper& mesh, const Rect& rect, Vector4 uv) {
    // The pie's centre and the direction it starts from, then a sweep clockwise (negative) or against the clock.
    Vector2 centre = rect.center();
    float range = 360, start = 0;
    // Wraps every origin into 0..3 for the tables below, negative ones too: -1 becomes 3.
    const int origin = ((m_fillOrigin % 4) + 4) % 4;
    if (m_fillMethod == FillMethod::Radial90) {
        range = 90;
        const Vector2 corners[4] = {rect.min(), {rect.xMin(), rect.yMax()}, rect.max(), {rect.xMax(), rect.yMin()}};
        const float inward[4] = {45, -45, -135, 135};
        centre = corners[origin];
        // The table points from the corner into the rectangle, and the sweep starts half its range
        // to one side. From the lower left clockwise it runs from 45 + 45 = 90 degrees down to 0.
        start = inward[origin] + (m_fillClockwise ? 45.0f : -45.0f);
    } else if (m_fillMethod == FillMethod::Radial180) {
        range = 180;
        const Vector2 edges[4] = {{rect.center().x, rect.yMin()},
                                  {rect.xMin(), rect.center().y},
                                  {rect.center().x, rect.yMax()},
                                  {rect.xMax(), rect.center().y}};
        const float inward[4] = {90, 0, -90, 180};
        centre = edges[origin];
        start = inward[origin] + (m_fillClockwise ? 90.0f : -90.0f);
    } else {
        const float outward[4] = {-90, 180, 90, 0};
        start = outward[origin];
    }
    const float sweep = range * m_fillAmount * (m_fillClockwise ? -1.0f : 1.0f);

    auto toVertex = [&](Vector2 p) {
        // The point's fraction of the rectangle picks the same fraction of the texture. The lower
        // bound on the size avoids dividing by zero for an empty rectangle.
        const Vector2 f = (p - rect.min()) / glm::max(rect.size(), Vector2(1e-6f));
        return UIVertex{{p, 0}, m_color, {uv.x + (uv.z - uv.x) * f.x, uv.y + (uv.w - uv.y) * f.y}};
    };
    // The boundary points: the start, every rectangle corner the sweep passes, and the end.
    struct Point {
        float progress;
        Vector2 at;
    };
    // Room for the most there can be: the start, four corners and the end.
    Point points[6];
    int count = 0;
    points[count++] = {0, RayToEdge(rect, centre, Radians(start))};
    const Vector2 corners[4] = {rect.min(), {rect.xMin(), rect.yMax()}, rect.max(), {rect.xMax(), rect.yMin()}};
    for (const auto& corner : corners) {
        const Vector2 offset = corner - centre;
        // A quarter pie is centred on a corner, which has no direction from itself.
        if (glm::length(offset) < 1e-4f) continue;
        // Turns the corner's direction into degrees travelled from the start along the sweep,
        // within 0..360. Clockwise from the bottom of a square (start -90), the lower left corner
        // at -135 gives -45, then 45.
        float angle = std::atan2(offset.y, offset.x) * 180.0f / kPi - start;
        if (sweep < 0) angle = -angle;
        angle = std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f);
        // The strict comparisons leave out corners lying exactly on the start or end ray, whose
        // points are added separately.
        if (angle > 0 && angle < std::abs(sweep)) points[count++] = {angle, corner};
    }
    points[count++] = {std::abs(sweep), RayToEdge(rect, centre, Radians(start + sweep))};
    // Corners were collected in table order, but the fan needs neighbours along the outline next
    // to each other.
    for (int i = 1; i < count; ++i)  // a handful of points: insertion order by progress
        for (int j = i; j > 0 && points[j].progress < points[j - 1].progress; --j) std::swap(points[j], points[j - 1]);

    const int first = mesh.currentVertCount();
    mesh.AddVert(toVertex(centre));
    for (int i = 0; i < count; ++i) mesh.AddVert(toVertex(points[i].at));
    // The centre is vertex first and the boundary points follow it, so point i - 1 is vertex first
    // + i; count points make count - 1 triangles.
    for (int i = 1; i < count; ++i) mesh.AddTriangle(first, first + i, first + i + 1);
}

void RawImage::Describe(ComponentTypeBuilder<RawImage>& type) {
    DescribeGraphic(type);
    type.Field("texture", &RawImage::m_texture).Field("uvRect", &RawImage::m_uvRect);
}

void RawImage::SetTexture(AssetPtr texture) {
    if (texture == m_texture) return;
    m_texture = std::move(texture);
    SetVerticesDirty();
}

void RawImage::SetUvRect(Rect uv) {
    m_uvRect = {uv.x, uv.y, uv.width, uv.height};
    SetVerticesDirty();
}

// The stored rectangle holds a position and a size, unlike a sprite's corner-to-corner
// coordinates, so the far corner is a sum: x 0.5 with width 0.5 shows the right half.
void RawImage::OnPopulateMesh(VertexHelper& mesh) {
    mesh.Clear();
    const Rect rect = GetPixelAdjustedRect();
    AddQuad(mesh, rect.min(), rect.max(), {m_uvRect.x, m_uvRect.y}, {m_uvRect.x + m_uvRect.z, m_uvRect.y + m_uvRect.w},
            m_color);
}

}  // namespace kv::engine
