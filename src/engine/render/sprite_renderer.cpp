/*
 * Turns a sprite's texel rectangle into a four-cornered mesh in the object's local x-y plane and
 * adds it to the frame as one draw item. The mesh is rebuilt on every CollectDraws call, so
 * changes to the sprite, colour or flips show without any notification. The box is worked out from
 * the same rectangle and pivot but not from the mesh, so it is right even before the first draw.
 */
#include "engine/render/sprite_renderer.h"

namespace kv::engine {

// A pixelsPerUnit that is zero, negative or NaN becomes 100, because Rebuild and bounds divide by
// it.
WorldSprite::WorldSprite(std::string name, Texture2DPtr texture, const ScreenRect& rect, const Vector2& pivot,
                         float pixelsPerUnit)
    : Asset(std::move(name)),
      m_texture(std::move(texture)),
      m_rect(rect),
      m_pivot(pivot),
      m_pixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : 100) {}

std::shared_ptr<WorldSprite> WorldSprite::Create(std::string name, Texture2DPtr texture) {
    // Measured before the texture is moved away below; a null texture gives an empty rectangle.
    ScreenRect whole{0, 0, texture ? static_cast<float>(texture->width()) : 0,
                     texture ? static_cast<float>(texture->height()) : 0};
    return std::make_shared<WorldSprite>(std::move(name), std::move(texture), whole);
}

void SpriteRenderer::Describe(ComponentTypeBuilder<SpriteRenderer>& type) {
    DescribeRenderer(type);
    type.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
}

SpriteRenderer::SpriteRenderer() {
    shadowCastingMode = ShadowCastingMode::Off;
    receiveShadows = false;
    if (auto shader = Shader::Find("Sprites/Default"))
        SetSharedMaterial(std::make_shared<Material>(shader, "Sprites-Default"));
}

void SpriteRenderer::Rebuild() {
    // Clearing first leaves no vertices when there is no picture, which CollectDraws takes as its
    // sign to add nothing.
    m_mesh.Clear();
    if (!sprite || !sprite->texture()) return;
    const ScreenRect& r = sprite->rect();
    const float ppu = sprite->pixelsPerUnit();
    const float w = r.width / ppu, h = r.height / ppu;
    // Puts the pivot on the local origin: 64 by 32 texels at 100 per unit with pivot (0.5, 0.5)
    // give left -0.32 and bottom -0.16.
    const float left = -sprite->pivot().x * w, bottom = -sprite->pivot().y * h;
    const auto tw = static_cast<float>(std::max(sprite->texture()->width(), 1));
    const auto th = static_cast<float>(std::max(sprite->texture()->height(), 1));
    float u0 = r.x / tw, u1 = (r.x + r.width) / tw, v0 = r.y / th, v1 = (r.y + r.height) / th;
    // Only the texture coordinates swap, so a flipped sprite keeps its corners and its box.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    m_mesh.mutableVertices() = {
        {left, bottom, 0}, {left, bottom + h, 0}, {left + w, bottom + h, 0}, {left + w, bottom, 0}};
    m_mesh.mutableNormals().assign(4, Vector3(0, 0, -1));
    m_mesh.mutableUV() = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    m_mesh.mutableColors().assign(4, color);
    m_mesh.mutableTriangles() = {0, 1, 2, 0, 2, 3};
    m_mesh.MarkChanged();
}

Bounds SpriteRenderer::bounds() const {
    if (!sprite) return {transform().position(), {0, 0, 0}};
    const ScreenRect& r = sprite->rect();
    const float w = r.width / sprite->pixelsPerUnit(), h = r.height / sprite->pixelsPerUnit();
    Vector3 low(-sprite->pivot().x * w, -sprite->pivot().y * h, 0);
    return Bounds::FromMinMax(low, low + Vector3(w, h, 0)).Transformed(transform().localToWorldMatrix());
}

void SpriteRenderer::CollectDraws(const DrawContext& context, std::vector<DrawItem>& out) {
    Rebuild();
    Material* shared = sharedMaterial().get();
    if (!shared || m_mesh.vertices().empty()) return;
    // The item points at the member mesh, so this renderer must outlive the item's use.
    DrawItem item{&m_mesh,
                  0,
                  shared,
                  transform().localToWorldMatrix(),
                  this,
                  shared->renderQueue(),
                  glm::length(transform().position() - context.cameraPosition)};
    item.mainTexture = sprite->texture().get();
    out.push_back(item);
}

}  // namespace kv::engine
