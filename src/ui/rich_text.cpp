/*
 * Turns chat markup into displayed text plus a list of entries, then has objects placed over the
 * characters those entries point at. SetText parses, stores the shown text and marks it dirty;
 * generateSmiliesData then lays it out and passes each entry's position to the shared
 * SmiliesLoader. Entry indices refer to the shown text, not the source, so they can look up
 * characters of the layout generator, whose pixel cursors are divided by pixelsPerUnit. The old
 * entries go back to the loader for cleaning before their list is replaced or cleared.
 */
#include "ui/rich_text.h"

#include "base/text.h"
#include "engine/core/scene_object.h"
#include "engine/gui/rect_transform.h"
#include "ui/smilies_loader.h"

#include <cstdint>
#include <limits>

namespace kv {

SmiliesData::SmiliesData(int type_, std::string id, int start, int end)
    : type(type_), m_iStartIndex(start), m_iEndIndex(end), m_strId(std::move(id)) {
    // In "[$3Sword]" code point 2 is the digit, so the link id becomes "3".
    if (type == 1) m_strLinkid = text::SubstringByCodePoints(m_strId, 2, 1);
}

namespace {

// Accepts ASCII digits only, which is what lets LongestEmoticon turn a character into its value by
// subtracting U'0'.
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

/// The longest leading run of the digits [from, to) whose integer value names a registered emoticon: its length
/// and key, or 0. Only runs whose value fits 32 bits count, so at most ten digits past the leading zeros are tried.
std::pair<size_t, std::string> LongestEmoticon(const std::u32string& text, size_t from, size_t to,
                                               const std::function<bool(std::string_view)>& isSmilies) {
    size_t zeros = 0;
    while (from + zeros < to && text[from + zeros] == U'0') ++zeros;
    // The largest 32-bit value, 2147483647, has ten digits, so a longer run past the zeros cannot
    // fit; ten digits cannot overflow the int64_t either. With no digits this is 0 and the loop is
    // skipped.
    const size_t longest = std::min(to - from, zeros + 10);
    for (size_t n = longest; n >= 1; --n) {
        int64_t value = 0;
        // Starts after the leading zeros; a run of zeros alone skips the loop and gives the key
        // "0". For "0012" the key is "12" but the length returned is 4, so the zeros are consumed
        // with the emoticon.
        for (size_t k = from + std::min(zeros, n); k < from + n; ++k) value = value * 10 + (text[k] - U'0');
        if (value > std::numeric_limits<int32_t>::max()) continue;
        std::string key = std::to_string(value);
        if (isSmilies(key)) return {n, std::move(key)};
    }
    return {0, {}};
}

// Keeps the "#" of "<color=#112233>" from being read as an emoticon. The length is tested first
// because at - tag.size() is unsigned and would wrap near the start of the text.
bool PrecededByColourTag(const std::u32string& text, size_t at) {
    constexpr std::u32string_view tag = U"<color=";
    return at >= tag.size() && std::u32string_view(text).substr(at - tag.size(), tag.size()) == tag;
}

}  // namespace

std::string ParseRichText(std::string_view source, SmiliesList& entries,
                          const std::function<bool(std::string_view)>& isSmilies) {
    const std::u32string text = text::DecodeUtf8(source);
    std::u32string shown;
    shown.reserve(text.size());
    int dropped = 0;  // source characters left out so far: a shown index is the source index less this
    size_t i = 0;
    while (i < text.size()) {
        const char32_t c = text[i];
        if (c == U'#' && !PrecededByColourTag(text, i)) {
            size_t end = i + 1;
            while (end < text.size() && IsDigit(text[end])) ++end;
            auto [n, key] = LongestEmoticon(text, i + 1, end, isSmilies);
            if (n > 0) {
                shown += U"\u3000\u3000";
                const int start = static_cast<int>(i) - dropped;
                entries.push_back(std::make_shared<SmiliesData>(0, key, start, start + static_cast<int>(n)));
                // "#" and n digits are n + 1 source characters shown as two, so n - 1 are lost:
                // "#12" shifts later indices by 1, and "#5" by none.
                dropped += static_cast<int>(n) - 1;
                i += 1 + n;
                continue;
            }
        } else if (c == U'[' && i + 2 < text.size() && text[i + 1] == U'$' && text[i + 2] >= U'1' &&
                   text[i + 2] <= U'9') {
            // The link's own indices are worked out from the count before its "$" and digit were
            // dropped; the new count applies to what follows.
            const int before = dropped;
            dropped += 2;
            shown += U'[';
            const size_t close = text.find(U']', i + 3);
            // An unclosed link makes no entry, yet its "$" and digit stay hidden and the rest of
            // the text is shown without further parsing.
            if (close == std::u32string::npos) {
                shown.append(text, i + 3, std::u32string::npos);
                break;
            }
            // Copies the label and its "]" verbatim, so a "#12" inside a link stays as text. In
            // "[$3Sword]" at 0, close is 8 and 6 characters, "Sword]", are copied.
            shown.append(text, i + 3, close - i - 2);
            const std::string token = text::EncodeUtf8(std::u32string_view(text).substr(i, close - i + 1));
            entries.push_back(std::make_shared<SmiliesData>(1, token, static_cast<int>(i) - before - 1,
                                                            static_cast<int>(close) - before - 2));
            i = close + 1;
            continue;
        }
        shown += c;
        ++i;
    }
    return text::EncodeUtf8(shown);
}

void RichText::Describe(engine::ComponentTypeBuilder<RichText>& type) {
    // A builder only names fields on the type it fills, and every field of a text is one of this element's.
    engine::Text::Describe(reinterpret_cast<engine::ComponentTypeBuilder<engine::Text>&>(type));
}

void RichText::SetText(std::string value) {
    // Each entry leaves characters in the shown text, so empty input needs no parsing, only the
    // removal of what was there.
    if (value.empty()) {
        if (m_text.empty()) return;
        m_text.clear();
        SetVerticesDirty();
        cleanSmiliesData();
        return;
    }
    SmiliesList entries;
    auto& loader = SmiliesLoader::Instance();
    std::string shown =
        ParseRichText(value, entries, [&loader](std::string_view key) { return loader.isSmilies(key); });
    if (shown == m_text && entries.empty()) return;
    // The text must be stored before the entries are placed, because placing them measures this
    // element's characters.
    m_text = std::move(shown);
    SetTextDirty();
    generateSmiliesData(std::move(entries));
}

engine::Vector2 RichText::TextAnchorPoint() const {
    return {engine::AnchorFractionX(alignment()), engine::AnchorFractionY(alignment())};
}

engine::Vector2 RichText::AnchorBase(float width) const {
    const engine::Vector2 a = TextAnchorPoint();
    const engine::Vector2 p = rectTransform() ? rectTransform()->pivot() : engine::Vector2(0.5f);
    // The sum equals width * (p.x - a.x). With width 200, anchor fraction 0 and pivot 0.5 it is
    // 100 + 0 = 100.
    return {width * (0.5f - a.x) + width * (p.x - 0.5f), 0};
}

void RichText::generateSmiliesData(SmiliesList entries) {
    // Must run before the assignment below, since it needs the old entries to have their objects
    // cleaned.
    cleanSmiliesData();
    m_lstSmiliesData = std::move(entries);
    if (m_lstSmiliesData.empty()) return;
    auto* rect = rectTransform();
    preferredHeight();  // lays the text out on the layout generator
    const float width =
        horizontalOverflow() == engine::HorizontalWrapMode::Overflow || !rect ? preferredWidth() : rect->rect().width;
    if (horizontalOverflow() == engine::HorizontalWrapMode::Overflow) preferredHeight();  // the characters again
    const auto& chars = cachedTextGeneratorForLayout().characters();
    const float ppu = pixelsPerUnit();
    const auto base = AnchorBase(width);
    const auto valid = [&chars](int index) { return index >= 0 && index < static_cast<int>(chars.size()); };
    auto& loader = SmiliesLoader::Instance();
    // Work on a copy: placing an entry may run script code that sets this text again.
    const SmiliesList current = m_lstSmiliesData;
    // The copy shares the entries themselves, so each one stays alive through its turn even if the
    // member list is cleared meanwhile. An entry whose start has no laid-out character is skipped.
    for (auto& entry : current) {
        if (!valid(entry->m_iStartIndex)) continue;
        const auto& start = chars[static_cast<size_t>(entry->m_iStartIndex)];
        const engine::Vector2 posStart = base + start.cursorPos / ppu;
        engine::Vector2 posEnd = posStart;
        if (valid(entry->m_iEndIndex)) {
            const auto& end = chars[static_cast<size_t>(entry->m_iEndIndex)];
            // The end is the right edge of its character: cursor 90 and width 10 at 2 pixels per
            // unit give 50 before the base is added. Without such a character the end stays at the
            // start.
            posEnd = base + engine::Vector2((end.cursorPos.x + end.charWidth) / ppu, end.cursorPos.y / ppu);
        }
        loader.generateSmilies(*this, *entry, posStart, posEnd, TextAnchorPoint(), static_cast<float>(fontSize()),
                               width);
    }
}

void RichText::cleanSmiliesData() {
    if (m_lstSmiliesData.empty()) return;
    // The loader reads the entries, so the list is cleared only after this call.
    SmiliesLoader::Instance().cleanChildList(sceneObject(), m_lstSmiliesData);
    m_lstSmiliesData.clear();
}

void RichText::resetSmiliesDataPosition() {
    if (m_lstSmiliesData.empty()) return;
    auto* rect = rectTransform();
    const float rectWidth = rect ? rect->rect().width : 0;
    const float width = horizontalOverflow() == engine::HorizontalWrapMode::Overflow ? preferredWidth() : rectWidth;
    preferredHeight();  // the characters of the current layout
    const auto& chars = cachedTextGeneratorForLayout().characters();
    const float ppu = pixelsPerUnit();
    const auto base = AnchorBase(width);
    for (auto& entry : m_lstSmiliesData) {
        // Entries that have no object, or whose start lies outside the current layout, keep their
        // place.
        if (!entry->m_obj || entry->m_iStartIndex < 0 || entry->m_iStartIndex >= static_cast<int>(chars.size()))
            continue;
        if (auto* moved = dynamic_cast<engine::RectTransform*>(&entry->m_obj->transform()))
            moved->SetAnchoredPosition(base + chars[static_cast<size_t>(entry->m_iStartIndex)].cursorPos / ppu);
    }
}

void RichText::OnDestroy() {
    // Cleaned before the base class is torn down, while the scene object is still there to pass to
    // the loader.
    cleanSmiliesData();
    engine::Text::OnDestroy();
}

}  // namespace kv
