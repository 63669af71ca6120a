/*
 * Keeps a list of options with one chosen index, mirrors the chosen one in an optional caption
 * text and image, and builds a pop-up list of rows on demand. Show creates two objects under the
 * root canvas, a full-size blocker and the list above it, and their listeners lead back to
 * SetValue and Hide. Changes of the index through code or a row go through Set, which clamps,
 * refreshes the caption and then notifies. The pop-up exists only while open: Hide and OnDisable
 * destroy both objects, and m_list alone tells whether the list is open.
 */
#include "engine/gui/dropdown.h"

#include "engine/core/scene_object.h"
#include "engine/gui/button.h"
#include "engine/gui/canvas.h"
#include "engine/gui/event_system.h"
#include "engine/gui/layout_group.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/toggle.h"

#include <algorithm>

namespace kv::engine {

void Dropdown::Describe(ComponentTypeBuilder<Dropdown>& type) {
    DescribeSelectable(type);
    type.Field("value", &Dropdown::m_value)
        .Field("captionText", &Dropdown::m_captionText)
        .Field("captionImage", &Dropdown::m_captionImage)
        .Field("itemHeight", &Dropdown::m_itemHeight);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    // The index stays as it is, so options added to an empty drop-down make option 0 show up in
    // the caption without a change event.
    for (auto& text : texts) m_options.push_back({text, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    m_options.insert(m_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    m_options.clear();
    // Resets the index directly, not through Set, so listeners hear nothing.
    m_value = 0;
    RefreshShownValue();
}

void Dropdown::Set(int value, bool notify) {
    // With three options, 7 becomes 2 and -1 becomes 0; the empty case is split off because clamp
    // needs an upper bound no lower than 0.
    const int clamped = m_options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(m_options.size()) - 1);
    if (clamped == m_value) {
        // The same index can still need a new caption, but it is no change to report.
        RefreshShownValue();
        return;
    }
    m_value = clamped;
    RefreshShownValue();
    // Runs last, so listeners already see the new index and caption.
    if (notify) m_onValueChanged.Invoke(m_value);
}

void Dropdown::RefreshShownValue() {
    // The index can lie outside the options, as when there are none or when the field was set
    // through its description; the caption is then emptied.
    const OptionData* shown = m_value >= 0 && m_value < static_cast<int>(m_options.size())
                                  ? &m_options[static_cast<size_t>(m_value)]
                                  : nullptr;
    if (m_captionText) m_captionText->SetText(shown ? shown->text : std::string());
    if (m_captionImage) {
        m_captionImage->SetSprite(shown ? shown->image : nullptr);
        // An option without a sprite turns the image off rather than leaving it drawn with none.
        m_captionImage->SetEnabled(shown && shown->image);
    }
}

void Dropdown::SetCaptionText(Text* text) {
    m_captionText = text;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* image) {
    m_captionImage = image;
    RefreshShownValue();
}

void Dropdown::SetListLook(SpritePtr background, float itemHeight) {
    m_listBackground = std::move(background);
    // Rows are at least 1 high. The look is read by Show, so a list already open keeps its old
    // one.
    m_itemHeight = std::max(1.0f, itemHeight);
}

std::vector<SceneObject*> Dropdown::listItems() const {
    std::vector<SceneObject*> items;
    if (m_list)
        for (auto* child : m_list->transform().children()) items.push_back(&child->sceneObject());
    return items;
}

namespace {

// The cast throws std::bad_cast on an object without a RectTransform, so use it only on objects
// created with one.
RectTransform& RectOf(SceneObject& object) { return dynamic_cast<RectTransform&>(object.transform()); }

// A child that covers its parent.
SceneObject& MakeFilling(const char* name, Transform& parent) {
    auto& object = SceneObject::Create<RectTransform>(name, &parent);
    auto& rect = RectOf(object);
    // Anchors on the parent's opposite corners with no extra size make the child follow the
    // parent's size.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    return object;
}

}  // namespace

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable() || m_options.empty()) return;
    auto* self = rectTransform();
    auto* owner = sceneObject().GetComponentInParent<Canvas>();
    if (!self || !owner) return;
    Canvas& root = owner->rootCanvas();
    // The pop-up hangs under the root canvas, not under this object, so its listeners can outlive
    // the drop-down; they test this reference before using it.
    Ref<Dropdown> me(this);

    // A blocker over the whole canvas closes the list when something else is clicked.
    auto& blocker = MakeFilling("Blocker", root.transform());
    auto& blockerCanvas = blocker.AddComponent<Canvas>();
    blockerCanvas.SetOverrideSorting(true);
    blockerCanvas.SetSortingOrder(30000);
    // A GraphicRaycaster tests only the canvas on its own object, so the blocker and the list each
    // need one.
    blocker.AddComponent<GraphicRaycaster>();
    // Fully transparent, but still a graphic that the raycaster can hit.
    blocker.AddComponent<Image>().SetColor({0, 0, 0, 0});
    blocker.AddComponent<Button>().onClick().AddListener([me] {
        if (me) me->Hide();
    });
    m_blocker = &blocker;

    // The list opens below the drop-down, as wide as it, one row per option.
    auto& list = SceneObject::Create<RectTransform>("Dropdown List", &root.transform());
    auto& listRect = RectOf(list);
    const auto corners = self->GetWorldCorners();
    const float width = self->rect().width;
    // Five options at a row height of 40 make a list 200 high.
    const float height = m_itemHeight * static_cast<float>(m_options.size());
    // With its pivot at the top left, the list hangs down from the corner it is placed at.
    listRect.SetPivot({0, 1});
    listRect.SetSizeDelta({width, height});
    listRect.SetPosition(corners[0]);
    auto& listCanvas = list.AddComponent<Canvas>();
    listCanvas.SetOverrideSorting(true);
    // One above the blocker, so a click on a row reaches the row and not the blocker.
    listCanvas.SetSortingOrder(30001);
    list.AddComponent<GraphicRaycaster>();
    auto& background = list.AddComponent<Image>();
    background.SetSprite(m_listBackground);
    background.SetType(Image::Type::Sliced);
    auto& layout = list.AddComponent<VerticalLayoutGroup>();
    // The layout sizes the rows itself, sharing out the list's height, which is why no row gets a
    // size below.
    layout.SetChildControlSize(true, true);
    layout.SetChildForceExpand(true, true);
    m_list = &list;

    for (size_t i = 0; i < m_options.size(); ++i) {
        auto& item = SceneObject::Create<RectTransform>("Item " + std::to_string(i) + ": " + m_options[i].text,
                                                        &list.transform());
        auto& itemBackground = item.AddComponent<Image>();
        itemBackground.SetColor({1, 1, 1, 0});
        auto& toggle = item.AddComponent<Toggle>();
        toggle.SetTargetGraphic(&itemBackground);
        // The mark is set silently and before the listener is added; otherwise opening the list
        // would count as a choice.
        toggle.SetIsOnWithoutNotify(static_cast<int>(i) == m_value);
        auto& label = MakeFilling("Item Label", item.transform());
        auto& text = label.AddComponent<Text>();
        if (m_captionText) {
            text.SetFont(m_captionText->font());
            text.SetFontSize(m_captionText->fontSize());
            text.SetColor(m_captionText->color());
        }
        text.SetAlignment(TextAnchor::MiddleLeft);
        text.SetText(m_options[i].text);
        // The label takes no hits, leaving the pointer to the row's own image.
        text.SetRaycastTarget(false);
        const int index = static_cast<int>(i);
        // The new toggle state is ignored: a change either way picks this row, so clicking the row
        // already chosen just closes the list.
        toggle.onValueChanged().AddListener([me, index](bool) {
            if (!me) return;
            me->SetValue(index);
            me->Hide();
        });
    }
}

void Dropdown::Hide() {
    if (m_list) m_list->Destroy();
    if (m_blocker) m_blocker->Destroy();
    m_list = nullptr;
    m_blocker = nullptr;
    // Gives the selection back to the drop-down once the list is gone.
    if (IsInteractable()) Select();
}

void Dropdown::OnPointerClick(PointerEventData& data) {
    if (data.button == PointerEventData::InputButton::Left) Show();
}

void Dropdown::OnSubmit(BaseEventData&) { Show(); }

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // Tears the list down here rather than through Hide, which could select the drop-down while it
    // is being disabled.
    if (m_list) m_list->Destroy();
    if (m_blocker) m_blocker->Destroy();
    m_list = nullptr;
    m_blocker = nullptr;
}

}  // namespace kv::engine
