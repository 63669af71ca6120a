#pragma once

#include "engine/core/component_type.h"
#include "engine/core/enum_names.h"
#include "engine/gui/graphic.h"
#include "engine/gui/layout_element.h"
#include "engine/gui/sprite.h"

namespace kv::engine {

/// Shows a sprite over its rectangle: stretched whole, sliced (the borders keep their size and the middle
/// stretches), or filled part-way (a bar along an axis, or a pie about a corner, an edge or the centre).
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };  // tiled images are drawn sliced
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    static void Describe(ComponentTypeBuilder<Image>& type);

    const SpritePtr& sprite() const { return m_sprite; }
    void SetSprite(SpritePtr sprite);
    Type type() const { return m_type; }
    void SetType(Type type);
    bool preserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool preserve);
    bool fillCenter() const { return m_fillCenter; }
    void SetFillCenter(bool fill);
    FillMethod fillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method);
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: corners from the lower left, clockwise.
    /// Radial180 and Radial360: 0 bottom, 1 left, 2 top, 3 right.
    int fillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int origin);
    bool fillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool clockwise);
    float fillAmount() const { return m_fillAmount; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);

    /// Sprite pixels per interface unit: the sprite's own figure over the canvas's reference.
    float pixelsPerUnit();
    /// Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    AssetPtr mainTexture() const override;

    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float minHeight() const override { return 0; }
    float preferredHeight() const override;

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;

private:
    void GenerateSimple(VertexHelper& mesh, const Rect& rect, Vector4 uv);
    void GenerateSliced(VertexHelper& mesh, const Rect& rect);
    void GenerateFilled(VertexHelper& mesh, const Rect& rect, Vector4 uv);
    void GenerateRadial(VertexHelper& mesh, const Rect& rect, Vector4 uv);
    Rect PreserveAspect(Rect rect) const;

    SpritePtr m_sprite;
    Type m_type = Type::Simple;
    bool m_preserveAspect = false;
    bool m_fillCenter = true;
    FillMethod m_fillMethod = FillMethod::Radial360;
    int m_fillOrigin = 0;
    bool m_fillClockwise = true;
    float m_fillAmount = 1;
};

/// Shows a whole texture, or a part of it given in texture coordinates (render textures, pictures from files).
class RawImage final : public Graphic {
public:
    static void Describe(ComponentTypeBuilder<RawImage>& type);

    const AssetPtr& texture() const { return m_texture; }
    void SetTexture(AssetPtr texture);
    Rect uvRect() const { return {m_uvRect.x, m_uvRect.y, m_uvRect.z, m_uvRect.w}; }
    void SetUvRect(Rect uv);
    AssetPtr mainTexture() const override { return m_texture; }

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;

private:
    AssetPtr m_texture;
    Vector4 m_uvRect{0, 0, 1, 1};  // x, y, width, height
};

// The names of the enumerations above that component fields hold, for the component reference.
inline constexpr EnumName kImageTypeNames[] = {{0, "Simple"}, {1, "Sliced"}, {2, "Tiled"}, {3, "Filled"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<Image::Type> = kImageTypeNames;

inline constexpr EnumName kImageFillMethodNames[] = {
    {0, "Horizontal"}, {1, "Vertical"}, {2, "Radial90"}, {3, "Radial180"}, {4, "Radial360"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<Image::FillMethod> = kImageFillMethodNames;

}  // namespace kv::engine
