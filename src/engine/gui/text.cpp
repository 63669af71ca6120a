/*
 * Connects a text element's settings to its two generators and turns their output into a mesh and
 * preferred sizes. Setters mark what must be rebuilt; later OnPopulateMesh or the preferred size
 * getters gather the settings afresh through GetGenerationSettings. Generators work in pixels, so
 * results are divided by the canvas scale on the way back to interface units. Drawing uses
 * m_generator and measuring uses m_layoutGenerator, so that measuring does not overwrite the drawn
 * text's positions.
 */
#include "engine/gui/text.h"

#include "engine/gui/canvas.h"
#include "engine/gui/rect_transform.h"

namespace kv::engine {

void Text::Describe(ComponentTypeBuilder<Text>& type) {
    DescribeGraphic(type);
    type.Field("text", &Text::m_text)
        .Field("font", &Text::m_font)
        .Field("fontSize", &Text::m_fontSize)
        .Field("fontStyle", &Text::m_fontStyle)
        .Field("lineSpacing", &Text::m_lineSpacing)
        .Field("supportRichText", &Text::m_supportRichText)
        .Field("alignment", &Text::m_alignment)
        .Field("horizontalOverflow", &Text::m_horizontalOverflow)
        .Field("verticalOverflow", &Text::m_verticalOverflow);
}

// For changes that can alter the preferred size as well as the picture.
void Text::SetTextDirty() {
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    SetTextDirty();
}

FontPtr Text::font() const { return m_font ? m_font : DefaultFont(); }

void Text::SetFont(FontPtr font) {
    if (font == m_font) return;
    m_font = std::move(font);
    SetTextDirty();
}

void Text::SetFontSize(int size) {
    if (size == m_fontSize) return;
    m_fontSize = size;
    SetTextDirty();
}

void Text::SetFontStyle(FontStyle style) {
    m_fontStyle = style;
    SetTextDirty();
}

void Text::SetLineSpacing(float spacing) {
    m_lineSpacing = spacing;
    SetTextDirty();
}

void Text::SetSupportRichText(bool rich) {
    m_supportRichText = rich;
    SetTextDirty();
}

// Alignment moves lines without changing the measured size, so the layout is left alone.
void Text::SetAlignment(TextAnchor alignment) {
    m_alignment = alignment;
    SetVerticesDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    m_horizontalOverflow = mode;
    SetTextDirty();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    m_verticalOverflow = mode;
    SetTextDirty();
}

// Without a canvas one unit counts as one pixel.
float Text::pixelsPerUnit() {
    auto* owner = canvas();
    return owner ? owner->scaleFactor() : 1.0f;
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) {
    TextGenerationSettings settings;
    settings.font = font();
    settings.fontSize = m_fontSize;
    settings.fontStyle = m_fontStyle;
    settings.lineSpacing = m_lineSpacing;
    settings.richText = m_supportRichText;
    settings.textAnchor = m_alignment;
    settings.horizontalOverflow = m_horizontalOverflow;
    settings.verticalOverflow = m_verticalOverflow;
    settings.generationExtents = extents;
    // Without a rectangle the pivot falls back to the centre.
    settings.pivot = rectTransform() ? rectTransform()->pivot() : Vector2(0.5f);
    settings.color = m_color;
    settings.scaleFactor = pixelsPerUnit();
    return settings;
}

AssetPtr Text::mainTexture() const {
    auto used = font();
    return used ? AssetPtr(used->atlas()) : nullptr;
}

float Text::preferredWidth() const {
    // Measuring refills the layout generator, and GetGenerationSettings is not const, hence the
    // cast. At scale 2, text 120 pixels wide reports 60 units.
    auto& self = const_cast<Text&>(*this);
    const auto settings = self.GetGenerationSettings(Vector2(0));
    return self.m_layoutGenerator.GetPreferredWidth(m_text, settings) / settings.scaleFactor;
}

float Text::preferredHeight() const {
    auto& self = const_cast<Text&>(*this);
    // The current width decides where lines wrap, so the preferred height depends on the width
    // having been set first. A width of 0 means no wrapping.
    const float width = rectTransform() ? rectTransform()->rect().width : 0;
    const auto settings = self.GetGenerationSettings(Vector2(width, 0));
    return self.m_layoutGenerator.GetPreferredHeight(m_text, settings) / settings.scaleFactor;
}

void Text::OnPopulateMesh(VertexHelper& mesh) {
    mesh.Clear();
    auto* rect = rectTransform();
    if (!rect) return;
    const auto settings = GetGenerationSettings(rect->rect().size());
    // Without a font the mesh stays empty.
    if (!m_generator.Populate(m_text, settings)) return;
    const float unitsPerPixel = 1.0f / settings.scaleFactor;
    const auto& verts = m_generator.verts();
    // The generator emits four vertices per shown character, including collapsed quads for spaces
    // and tags, and all of them go into the mesh.
    for (size_t i = 0; i + 3 < verts.size(); i += 4) {
        UIVertex quad[4];
        for (size_t k = 0; k < 4; ++k) {
            quad[k] = verts[i + k];
            quad[k].position *= unitsPerPixel;
        }
        mesh.AddQuad(quad);
    }
}

}  // namespace kv::engine
