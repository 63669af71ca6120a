#pragma once

#include "engine/gui/image.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/gui/ui_event.h"

#include <string>
#include <vector>

namespace kv::engine {

/// A choice among options: its caption shows the chosen option, and a click opens a list of them above
/// everything else on its canvas; clicking an option chooses it, clicking elsewhere closes the list.
class Dropdown final : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
public:
    struct OptionData {
        std::string text;
        SpritePtr image;
    };

    static void Describe(ComponentTypeBuilder<Dropdown>& type);

    const std::vector<OptionData>& options() const { return m_options; }
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    void ClearOptions();
    /// The chosen option's index, -1 while there is none.
    int value() const { return m_value; }
    /// Chooses an option (clamped to the options) and reports a change.
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    void RefreshShownValue();

    Text* captionText() const { return m_captionText.get(); }
    void SetCaptionText(Text* text);
    Image* captionImage() const { return m_captionImage.get(); }
    void SetCaptionImage(Image* image);
    /// The sprite of the list's background, and the height of one option row.
    void SetListLook(SpritePtr background, float itemHeight);

    bool IsExpanded() const { return static_cast<bool>(m_list); }
    void Show();
    void Hide();
    /// The list's option rows while it is open (for tests and tools).
    std::vector<SceneObject*> listItems() const;

    UIEvent<int>& onValueChanged() { return m_onValueChanged; }

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
    void OnCancel(BaseEventData&) override { Hide(); }
    void OnDisable() override;

private:
    void Set(int value, bool notify);

    std::vector<OptionData> m_options;
    int m_value = 0;
    Ref<Text> m_captionText;
    Ref<Image> m_captionImage;
    SpritePtr m_listBackground;
    float m_itemHeight = 40;
    Ref<SceneObject> m_list;
    Ref<SceneObject> m_blocker;
    UIEvent<int> m_onValueChanged;
};

}  // namespace kv::engine
