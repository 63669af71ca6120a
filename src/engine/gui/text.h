#pragma once

#include "engine/core/component_type.h"
#include "engine/gui/font.h"
#include "engine/gui/graphic.h"
#include "engine/gui/layout_element.h"
#include "engine/gui/text_generator.h"

#include <string>

namespace kv::engine {

/// A text element: UTF-8 text laid out in its rectangle with a font, size, style, alignment and wrapping, and
/// colour, size and style tags when rich text is on. Its preferred size is what the text needs; per-character
/// positions come from its generators.
class Text : public Graphic, public ILayoutElement {
public:
    static void Describe(ComponentTypeBuilder<Text>& type);

    const std::string& text() const { return m_text; }
    virtual void SetText(std::string text);
    /// The font, or the default font when none was set.
    FontPtr font() const;
    void SetFont(FontPtr font);
    int fontSize() const { return m_fontSize; }
    void SetFontSize(int size);
    FontStyle fontStyle() const { return m_fontStyle; }
    void SetFontStyle(FontStyle style);
    float lineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing);
    bool supportRichText() const { return m_supportRichText; }
    void SetSupportRichText(bool rich);
    TextAnchor alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment);
    HorizontalWrapMode horizontalOverflow() const { return m_horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return m_verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode);

    /// Pixels per interface unit: the canvas's scale factor.
    float pixelsPerUnit();
    TextGenerationSettings GetGenerationSettings(Vector2 extents);
    /// The generator of the drawn mesh, and the one that measures for layout.
    TextGenerator& cachedTextGenerator() { return m_generator; }
    TextGenerator& cachedTextGeneratorForLayout() { return m_layoutGenerator; }

    AssetPtr mainTexture() const override;

    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;
    void SetTextDirty();

    std::string m_text;

private:
    FontPtr m_font;
    int m_fontSize = 14;
    FontStyle m_fontStyle = FontStyle::Normal;
    float m_lineSpacing = 1;
    bool m_supportRichText = true;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode m_horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_verticalOverflow = VerticalWrapMode::Truncate;
    TextGenerator m_generator;
    TextGenerator m_layoutGenerator;
};

}  // namespace kv::engine
