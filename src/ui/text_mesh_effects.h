#pragma once

#include "engine/core/component_type.h"
#include "engine/core/math.h"
#include "engine/gui/graphic.h"

#include <string_view>

namespace kv {

/// Colours each quad of the graphic's mesh with one colour at its top corners and another at its bottom corners,
/// replacing the vertex colours, alpha included.
class Gradient final : public engine::MeshModifier {
public:
    static constexpr std::string_view kName = "Gradient";
    static void Describe(engine::ComponentTypeBuilder<Gradient>& type);

    void ModifyMesh(engine::VertexHelper& mesh) override;

    engine::Color topColor{1, 1, 1, 1};
    engine::Color bottomColor{0, 0, 0, 1};
};

/// Widens or narrows the spacing between the characters of a text, in hundredths of its font size, keeping each
/// line where its alignment puts it; rich-text tags take no room. The text's mesh holds one quad per character of
/// its string, tags and line breaks included; characters count code points.
class LetterSpacing final : public engine::MeshModifier {
public:
    static constexpr std::string_view kName = "LetterSpacing";
    static constexpr std::string_view SupportedTagRegexPattersn =
        "<b>|</b>|<i>|</i>|<size=.*?>|</size>|<color=.*?>|</color>|<material=.*?>|</material>";
    static void Describe(engine::ComponentTypeBuilder<LetterSpacing>& type);

    float spacing() const { return m_spacing; }
    /// A new value rebuilds the text's mesh.
    void SetSpacing(float value);

    void ModifyMesh(engine::VertexHelper& mesh) override;

    bool useRichText = true;

private:
    float m_spacing = 0;
};

/// A graphic that draws nothing, so that an invisible rectangle still catches pointer events.
class Empty4Raycast final : public engine::Graphic {
public:
    static constexpr std::string_view kName = "Empty4Raycast";
    static void Describe(engine::ComponentTypeBuilder<Empty4Raycast>& type) { DescribeGraphic(type); }

protected:
    void OnPopulateMesh(engine::VertexHelper& mesh) override { mesh.Clear(); }
};

}  // namespace kv
