#pragma once

#include "engine/render/renderer.h"

namespace kv::engine {

/// A rectangle of a texture drawn as a flat picture in the world; pixelsPerUnit texels make one world unit. (The
/// interface's sprites are the toolkit's own; a layer above both turns one into the other.)
class WorldSprite final : public Asset {
public:
    WorldSprite(std::string name, Texture2DPtr texture, const ScreenRect& rect, const Vector2& pivot = {0.5f, 0.5f},
                float pixelsPerUnit = 100);
    /// A sprite of the whole texture.
    static std::shared_ptr<WorldSprite> Create(std::string name, Texture2DPtr texture);

    const Texture2DPtr& texture() const { return m_texture; }
    const ScreenRect& rect() const { return m_rect; }
    const Vector2& pivot() const { return m_pivot; }
    float pixelsPerUnit() const { return m_pixelsPerUnit; }

private:
    Texture2DPtr m_texture;
    ScreenRect m_rect;
    Vector2 m_pivot;
    float m_pixelsPerUnit;
};

using WorldSpritePtr = std::shared_ptr<WorldSprite>;

/// Draws a sprite in the object's x-y plane, tinted by a colour, with the sprite's texture in place of the
/// material's main texture (the material itself is not changed).
class SpriteRenderer final : public Renderer {
public:
    static void Describe(ComponentTypeBuilder<SpriteRenderer>& type);
    SpriteRenderer();

    WorldSpritePtr sprite;
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;

    Bounds bounds() const override;
    void CollectDraws(const DrawContext& context, std::vector<DrawItem>& out) override;

private:
    void Rebuild();

    Mesh m_mesh{"sprite"};
};

}  // namespace kv::engine
