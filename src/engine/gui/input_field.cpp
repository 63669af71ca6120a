/*
 * Keeps the field's text as UTF-8 but edits it as code points, so the caret is an index from 0 to
 * the code point count. While the field is focused, OnUpdateSelected passes typed strings to
 * Insert and keys to Edit. Every change of text ends in ReplaceText, which filters the whole text,
 * clamps the caret, refreshes the label and then reports the change if asked to.
 * ActivateInputField starts an edit and DeactivateInputField ends it and reports the final text.
 */
#include "engine/gui/input_field.h"

#include "base/text.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/gui/event_system.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/rect_transform.h"

#include <algorithm>

namespace kv::engine {

void InputField::Describe(ComponentTypeBuilder<InputField>& type) {
    DescribeSelectable(type);
    type.Field("text", &InputField::m_text)
        .Field("textComponent", &InputField::m_textComponent)
        .Field("placeholder", &InputField::m_placeholder)
        .Field("characterLimit", &InputField::m_characterLimit)
        .Field("contentType", &InputField::m_contentType)
        .Field("lineType", &InputField::m_lineType)
        .Field("readOnly", &InputField::m_readOnly);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::SetTextComponent(Text* text) {
    m_textComponent = text;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    m_placeholder = placeholder;
    UpdateLabel();
}

void InputField::SetCharacterLimit(int limit) {
    // Negative limits become 0, which means no limit. Setting the text again cuts one that is now
    // too long.
    m_characterLimit = std::max(0, limit);
    SetText(m_text);
}

void InputField::SetContentType(ContentType type) {
    m_contentType = type;
    // Filters the current text under the new type. ReplaceText refreshes the label even when the
    // text stays the same, which a switch to or from Password needs to swap stars and plain text.
    SetText(m_text);
}

// The answer depends on what was already kept to the left of c: a minus passes only while that is
// empty, and a point only once. As DecimalNumber, "a-1.2.3" becomes "-1.23".
bool InputField::Accepts(char32_t c, const std::u32string& before) const {
    if (c == U'\n' || c == U'\r') return m_lineType == LineType::MultiLineNewline;
    if (c < 0x20) return false;
    const bool digit = c >= U'0' && c <= U'9';
    switch (m_contentType) {
        case ContentType::Standard:
        case ContentType::Password: return true;
        case ContentType::IntegerNumber: return digit || (c == U'-' && before.empty());
        case ContentType::DecimalNumber:
            return digit || (c == U'-' && before.empty()) || (c == U'.' && before.find(U'.') == std::u32string::npos);
        case ContentType::Alphanumeric: return digit || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    }
    return true;
}

std::u32string InputField::Filter(const std::u32string& text) const {
    std::u32string kept;
    for (char32_t c : text) {
        // Counts kept characters, not those read: limit 3 on "1a2b34" as IntegerNumber gives
        // "123".
        if (m_characterLimit > 0 && kept.size() >= static_cast<size_t>(m_characterLimit)) break;
        if (Accepts(c, kept)) kept.push_back(c);
    }
    return kept;
}

void InputField::ReplaceText(std::u32string text, bool notify) {
    std::string encoded = kv::text::EncodeUtf8(Filter(text));
    // With the caret at 5 in "hello", a change to "hi" leaves it at 2. Insert and Backspace cut
    // the text at the caret, so it must not pass the end.
    m_caret = std::min(m_caret, static_cast<int>(kv::text::CodePointCount(encoded)));
    if (encoded == m_text) {
        UpdateLabel();
        return;
    }
    m_text = std::move(encoded);
    UpdateLabel();
    if (notify) m_onValueChanged.Invoke(m_text);
}

void InputField::SetText(std::string text) { ReplaceText(kv::text::DecodeUtf8(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { ReplaceText(kv::text::DecodeUtf8(text), false); }

void InputField::SetCaretPosition(int position) {
    m_caret = std::clamp(position, 0, static_cast<int>(kv::text::CodePointCount(m_text)));
}

void InputField::UpdateLabel() {
    if (m_textComponent) {
        if (m_contentType == ContentType::Password)
            m_textComponent->SetText(std::string(kv::text::CodePointCount(m_text), '*'));
        else
            m_textComponent->SetText(m_text);
    }
    if (m_placeholder) m_placeholder->SetEnabled(m_text.empty());
}

void InputField::ActivateInputField() {
    if (m_focused || !IsInteractable()) return;
    m_focused = true;
    m_caret = static_cast<int>(kv::text::CodePointCount(m_text));
    Rect area;
    if (auto* rect = rectTransform()) {
        const auto corners = rect->GetWorldCorners();
        area = Rect::MinMax(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
    }
    GuiSystem::Current().RequestTextInput(true, area);
}

void InputField::DeactivateInputField() {
    if (!m_focused) return;
    // Cleared before the event, so a listener that calls this method again returns at once and the
    // end is reported once.
    m_focused = false;
    if (auto* system = Engine::Current().FindService<GuiSystem>()) system->RequestTextInput(false, {});
    m_onEndEdit.Invoke(m_text);
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) { ActivateInputField(); }

void InputField::OnDeselect(BaseEventData& data) {
    DeactivateInputField();
    Selectable::OnDeselect(data);
}

void InputField::Insert(std::string_view typed) {
    std::u32string current = kv::text::DecodeUtf8(m_text);
    const std::u32string added = kv::text::DecodeUtf8(typed);
    std::u32string before = current.substr(0, static_cast<size_t>(m_caret));
    const std::u32string after = current.substr(static_cast<size_t>(m_caret));
    for (char32_t c : added) {
        // The text after the caret counts too: with limit 5 and the caret at 2 in "abcd", typing
        // "xy" keeps only x and gives "abxcd".
        if (m_characterLimit > 0 && before.size() + after.size() >= static_cast<size_t>(m_characterLimit)) break;
        if (Accepts(c, before)) before.push_back(c);
    }
    m_caret = static_cast<int>(before.size());
    // Accepts saw only what precedes the caret, so the joined text is filtered once more: a point
    // typed at the start of "1.5" gives ".1.5", which ends as ".15".
    ReplaceText(before + after, true);
}

void InputField::Backspace() {
    if (m_caret == 0) return;
    std::u32string current = kv::text::DecodeUtf8(m_text);
    current.erase(static_cast<size_t>(m_caret - 1), 1);
    --m_caret;
    ReplaceText(current, true);
}

void InputField::Delete() {
    std::u32string current = kv::text::DecodeUtf8(m_text);
    if (static_cast<size_t>(m_caret) >= current.size()) return;
    current.erase(static_cast<size_t>(m_caret), 1);
    ReplaceText(current, true);
}

// In a read-only field the caret still moves and the edit can still end. Insert, Backspace and
// Delete do not test the flag, so their callers must.
void InputField::Edit(GuiKey key) {
    const int length = static_cast<int>(kv::text::CodePointCount(m_text));
    switch (key) {
        case GuiKey::Backspace:
            if (!m_readOnly) Backspace();
            break;
        case GuiKey::Delete:
            if (!m_readOnly) Delete();
            break;
        case GuiKey::Left: m_caret = std::max(0, m_caret - 1); break;
        case GuiKey::Right: m_caret = std::min(length, m_caret + 1); break;
        case GuiKey::Home: m_caret = 0; break;
        case GuiKey::End: m_caret = length; break;
        case GuiKey::Return:
            if (m_lineType == LineType::MultiLineNewline) {
                if (!m_readOnly) Insert("\n");
            } else {
                DeactivateInputField();
            }
            break;
        case GuiKey::Escape: DeactivateInputField(); break;
        default: break;
    }
}

void InputField::OnUpdateSelected(BaseEventData& data) {
    if (!m_focused) return;
    // Strings and keys are applied in the order they came: "ab", Backspace, "c" typed into an
    // empty field gives "ac".
    for (const auto& step : GuiSystem::Current().pointerInput().typing) {
        if (auto* typed = std::get_if<std::string>(&step)) {
            if (!m_readOnly) Insert(*typed);
        } else {
            Edit(std::get<GuiKey>(step));
        }
        // A key or a listener may have ended the edit; the remaining steps of this frame are then
        // dropped.
        if (!m_focused) break;
    }
    data.Use();
}

}  // namespace kv::engine
