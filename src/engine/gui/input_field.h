#pragma once

#include "engine/core/enum_names.h"
#include "engine/gui/pointer_input.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/gui/ui_event.h"

#include <string>

namespace kv::engine {

/// An editable line (or block) of text. A click focuses it and opens the system's text input; typed text and
/// editing keys arrive through the interface's input each frame. Its text element shows the text (as stars for
/// passwords) and its placeholder shows while the text is empty. Characters and the caret count code points.
class InputField final : public Selectable,
                         public IPointerClickHandler,
                         public IUpdateSelectedHandler,
                         public ISubmitHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    static void Describe(ComponentTypeBuilder<InputField>& type);

    const std::string& text() const { return m_text; }
    /// Sets the text (cut to the limit and to what the content type allows) and reports the change.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    Text* textComponent() const { return m_textComponent.get(); }
    void SetTextComponent(Text* text);
    Graphic* placeholder() const { return m_placeholder.get(); }
    void SetPlaceholder(Graphic* placeholder);
    /// The most characters the text may hold; 0 for no limit.
    int characterLimit() const { return m_characterLimit; }
    void SetCharacterLimit(int limit);
    ContentType contentType() const { return m_contentType; }
    void SetContentType(ContentType type);
    LineType lineType() const { return m_lineType; }
    void SetLineType(LineType type) { m_lineType = type; }
    bool readOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    bool isFocused() const { return m_focused; }
    int caretPosition() const { return m_caret; }
    void SetCaretPosition(int position);
    void ActivateInputField();
    void DeactivateInputField();

    UIEvent<const std::string&>& onValueChanged() { return m_onValueChanged; }
    UIEvent<const std::string&>& onEndEdit() { return m_onEndEdit; }

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& data) override;
    void OnUpdateSelected(BaseEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;

private:
    void Insert(std::string_view typed);
    /// An editing key: the caret, deleting, or the end of the edit.
    void Edit(GuiKey key);
    void Backspace();
    void Delete();
    bool Accepts(char32_t c, const std::u32string& before) const;
    std::u32string Filter(const std::u32string& text) const;
    void ReplaceText(std::u32string text, bool notify);
    void UpdateLabel();

    std::string m_text;
    Ref<Text> m_textComponent;
    Ref<Graphic> m_placeholder;
    int m_characterLimit = 0;
    ContentType m_contentType = ContentType::Standard;
    LineType m_lineType = LineType::SingleLine;
    bool m_readOnly = false;
    bool m_focused = false;
    int m_caret = 0;
    UIEvent<const std::string&> m_onValueChanged;
    UIEvent<const std::string&> m_onEndEdit;
};

// The names of the enumerations above that component fields hold, for the component reference.
inline constexpr EnumName kInputContentTypeNames[] = {
    {0, "Standard"}, {1, "IntegerNumber"}, {2, "DecimalNumber"}, {3, "Alphanumeric"}, {4, "Password"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<InputField::ContentType> = kInputContentTypeNames;

inline constexpr EnumName kInputLineTypeNames[] = {{0, "SingleLine"}, {1, "MultiLineSubmit"}, {2, "MultiLineNewline"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<InputField::LineType> = kInputLineTypeNames;

}  // namespace kv::engine
