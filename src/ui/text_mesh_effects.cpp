/*
 * Alters a graphic's finished mesh: one modifier recolours quads by corner, the other moves a
 * text's characters sideways. Both take the mesh as a stream of six vertices per quad, change that
 * copy and write it back, and do nothing while inactive. LetterSpacing walks the string alongside
 * the stream and uses TagAt both to measure a line and to shift it, so the two passes agree on
 * what counts as a tag.
 */
#include "ui/text_mesh_effects.h"

#include "base/log.h"
#include "base/text.h"
#include "engine/core/scene_object.h"
#include "engine/gui/text.h"

#include <string>
#include <vector>

namespace kv {

void Gradient::Describe(engine::ComponentTypeBuilder<Gradient>& type) {
    type.Field("topColor", &Gradient::topColor).Field("bottomColor", &Gradient::bottomColor);
}

void Gradient::ModifyMesh(engine::VertexHelper& mesh) {
    if (!IsActiveAndEnabled()) return;
    std::vector<engine::UIVertex> stream;
    mesh.GetUIVertexStream(stream);
    // In each quad's six vertices, 0, 1 and 5 are its top corners and 2, 3 and 4 its bottom ones.
    for (size_t quad = 0; quad + 6 <= stream.size(); quad += 6)
        for (size_t k = 0; k < 6; ++k) stream[quad + k].color = (k <= 1 || k == 5) ? topColor : bottomColor;
    mesh.AddUIVertexTriangleStream(stream);
}

void LetterSpacing::Describe(engine::ComponentTypeBuilder<LetterSpacing>& type) {
    type.Field("useRichText", &LetterSpacing::useRichText).Field("m_spacing", &LetterSpacing::m_spacing);
}

void LetterSpacing::SetSpacing(float value) {
    // An unchanged value returns early and spares a rebuild of the mesh.
    if (m_spacing == value) return;
    m_spacing = value;
    SetGraphicDirty();
}

namespace {

bool StartsWith(const std::u32string& line, size_t at, std::u32string_view prefix) {
    // at must not exceed the line's size, or the unsigned subtraction would wrap round.
    return line.size() - at >= prefix.size() && std::u32string_view(line).substr(at, prefix.size()) == prefix;
}

/// The length of the rich-text tag that begins at a character, or 0: the alternatives of the tag pattern, tried in
/// its order, an opening tag with a value ending at its first '>'.
size_t TagAt(const std::u32string& line, size_t at) {
    if (line[at] != U'<') return 0;
    for (std::u32string_view fixed : {U"<b>", U"</b>", U"<i>", U"</i>"})
        if (StartsWith(line, at, fixed)) return fixed.size();
    const std::u32string_view pairs[][2] = {
        {U"<size=", U"</size>"}, {U"<color=", U"</color>"}, {U"<material=", U"</material>"}};
    for (auto& [open, close] : pairs) {
        if (StartsWith(line, at, open)) {
            // For "<size=30>" the '>' is found 8 places on, giving a length of 9. Without a '>'
            // the text is no tag and its characters are spaced like others.
            const size_t end = line.find(U'>', at + open.size());
            if (end != std::u32string::npos) return end - at + 1;
        }
        if (StartsWith(line, at, close)) return close.size();
    }
    return 0;
}

}  // namespace

void LetterSpacing::ModifyMesh(engine::VertexHelper& mesh) {
    if (!IsActiveAndEnabled()) return;
    auto* text = sceneObject().GetComponent<engine::Text>();
    if (!text) {
        log::Warning("LetterSpacing: Missing Text component");
        return;
    }
    std::vector<engine::UIVertex> stream;
    mesh.GetUIVertexStream(stream);
    // A spacing of 50 at font size 20 adds 10 units per character.
    const float letterOffset = spacing() * static_cast<float>(text->fontSize()) / 100.0f;
    const float alignmentFactor = engine::AnchorFractionX(text->alignment());
    const bool rich = useRichText && text->supportRichText();
    const int lastIndex = static_cast<int>(stream.size()) - 1;

    // Counts quads across the whole text, so tags and line breaks advance it although they are not
    // shifted; visible restarts on each line.
    int glyph = 0;
    for (const auto& lineText : text::Split(text->text(), '\n')) {
        const std::u32string line = text::DecodeUtf8(lineText);
        size_t tagLength = 0;
        if (rich)
            for (size_t at = 0; at < line.size(); ++at)
                if (size_t length = TagAt(line, at)) {
                    tagLength += length;
                    // The loop's own increment supplies the last step past the tag.
                    at += length - 1;
                }
        const float lineLength = static_cast<float>(line.size() - tagLength);
        // The part of the added width to take back for the alignment. Four characters at 10 units
        // with a factor of 0.5 give 3 * 10 * 0.5 = 15, so the shifts are -15, -5, 5 and 15 and the
        // line stays centred.
        const float lineOffset = (lineLength - 1) * letterOffset * alignmentFactor;
        int visible = 0;
        for (size_t at = 0; at < line.size();) {
            if (const size_t length = rich ? TagAt(line, at) : 0) {
                at += length;
                glyph += static_cast<int>(length);
                continue;
            }
            // Tests the last vertex of this quad: with 12 vertices lastIndex is 11, so glyph 1
            // fits and glyph 2, needing 17, stops the walk. The shifts made so far are still
            // written back.
            if (glyph * 6 + 5 > lastIndex) {
                mesh.AddUIVertexTriangleStream(stream);
                return;  // the rest of the text was cut off and has no quads
            }
            const float shift = letterOffset * static_cast<float>(visible) - lineOffset;
            for (int k = 0; k < 6; ++k) stream[static_cast<size_t>(glyph * 6 + k)].position.x += shift;
            ++glyph;
            ++visible;
            ++at;
        }
        ++glyph;  // the line break's quad
    }
    mesh.AddUIVertexTriangleStream(stream);
}

}  // namespace kv
