#pragma once

#include "engine/core/asset.h"
#include "engine/core/component_type.h"
#include "engine/core/math.h"
#include "engine/gui/rect.h"

namespace kv::engine {

/// A picture cut from a texture (often one of many in an atlas): its rectangle in the texture's pixels, the
/// borders that stay unstretched when it is sliced (left, bottom, right, top), and how many pixels make a unit.
class Sprite final : public Asset {
public:
    Sprite(std::string name, AssetPtr texture, Vector2 textureSize, Rect rect, Vector4 border = Vector4(0),
           float pixelsPerUnit = 100)
        : Asset(std::move(name)),
          m_texture(std::move(texture)),
          m_textureSize(textureSize),
          m_rect(rect),
          m_border(border),
          m_pixelsPerUnit(pixelsPerUnit) {}

    const AssetPtr& texture() const { return m_texture; }
    Vector2 textureSize() const { return m_textureSize; }
    const Rect& rect() const { return m_rect; }
    const Vector4& border() const { return m_border; }
    float pixelsPerUnit() const { return m_pixelsPerUnit; }
    /// The sprite's corners as texture coordinates: lower left and upper right.
    Vector4 outerUV() const {
        if (m_textureSize.x <= 0 || m_textureSize.y <= 0) return {0, 0, 1, 1};
        return {m_rect.xMin() / m_textureSize.x, m_rect.yMin() / m_textureSize.y, m_rect.xMax() / m_textureSize.x,
                m_rect.yMax() / m_textureSize.y};
    }
    /// The texture coordinates of the inner corners, inside the borders.
    Vector4 innerUV() const {
        const Vector4 outer = outerUV();
        if (m_textureSize.x <= 0 || m_textureSize.y <= 0) return outer;
        return {outer.x + m_border.x / m_textureSize.x, outer.y + m_border.y / m_textureSize.y,
                outer.z - m_border.z / m_textureSize.x, outer.w - m_border.w / m_textureSize.y};
    }

private:
    AssetPtr m_texture;
    Vector2 m_textureSize;
    Rect m_rect;
    Vector4 m_border;
    float m_pixelsPerUnit;
};

using SpritePtr = std::shared_ptr<Sprite>;

/// A sprite field takes a sprite, or a texture as a sprite over the whole of it, so that a template can show a
/// picture of a bundle as it stands.
template <>
struct FieldCodec<SpritePtr> {
    static FieldValue Encode(const SpritePtr& value) { return AssetPtr(value); }
    static SpritePtr Decode(const FieldValue& value, std::string_view field);
};

}  // namespace kv::engine
