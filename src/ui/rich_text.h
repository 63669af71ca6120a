#pragma once

#include "engine/core/component_type.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/gui/text.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

/// One emoticon or link of a parsed rich text. Indices count characters of the displayed text.
struct SmiliesData {
    SmiliesData(int type, std::string id, int start, int end);

    int type = 0;  // 0 emoticon, 1 link
    int m_iStartIndex = 0;
    int m_iEndIndex = 0;
    std::string m_strId;  // emoticon: its key; link: the whole token, "[$3Sword]"
    engine::Ref<engine::SceneObject> m_obj;
    engine::Ref<engine::SceneObject> m_objnext;
    std::string m_strLinkid;  // link: its digit
};

using SmiliesList = std::vector<std::shared_ptr<SmiliesData>>;

/// Parses the chat markup: "#" and digits become two ideographic spaces where an emoticon is registered for the
/// longest leading run that names one (not inside "<color=#"), and "[$" with a digit from 1 to 9 marks a link up
/// to the next "]", shown without the "$" and the digit. Any text parses, in time linear in its length; invalid
/// UTF-8 bytes become U+FFFD.
std::string ParseRichText(std::string_view source, SmiliesList& entries,
                          const std::function<bool(std::string_view key)>& isSmilies);

/// A text element that shows the chat markup: it displays the parsed text and, once laid out, places an
/// emoticon image over each emoticon's placeholder and a button over each link (through the emoticon registry).
class RichText final : public engine::Text {
public:
    static constexpr std::string_view kName = "RichText";
    static void Describe(engine::ComponentTypeBuilder<RichText>& type);

    /// Parses the markup; the same plain text again changes nothing, a text with entries is rebuilt every time.
    void SetText(std::string text) override;
    const SmiliesList& smiliesData() const { return m_lstSmiliesData; }
    /// Moves the entries' objects to the characters of the current layout.
    void resetSmiliesDataPosition();

    /// Where an entry's objects go, measured from the alignment's anchor point: this offset plus a character's
    /// cursor in interface units. The cursors come from the layout generator, which lays the text out in a rect of
    /// the element's width and no height, so that a line's place does not depend on the element's height: only the
    /// horizontal offset of the pivot from the anchor point remains.
    engine::Vector2 AnchorBase(float width) const;
    engine::Vector2 TextAnchorPoint() const;
    /// A layout position in pixels as interface units, shifted by the offsets.
    engine::Vector2 getRichdataPosition(engine::Vector2 srcpos, float xOffset, float yOffset) {
        const float ppu = pixelsPerUnit();
        return {srcpos.x / ppu + xOffset, srcpos.y / ppu + yOffset};
    }

    void OnDestroy() override;

private:
    void generateSmiliesData(SmiliesList entries);
    void cleanSmiliesData();

    SmiliesList m_lstSmiliesData;
};

}  // namespace kv
