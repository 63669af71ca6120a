#include "script/engine/gui_bindings.h"

#include "engine/core/transform.h"
#include "engine/gui/button.h"
#include "engine/gui/canvas.h"
#include "engine/gui/dropdown.h"
#include "engine/gui/event_system.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/image.h"
#include "engine/gui/input_field.h"
#include "engine/gui/layout_element.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/slider.h"
#include "engine/gui/text.h"
#include "engine/gui/toggle.h"
#include "script/engine/value_event.h"
#include "script/module.h"
#include "script/state.h"

#include <functional>
#include <string>
#include <vector>

namespace kv::engine {

namespace {

using script::ClassBuilder;
using script::Module;

/// A class of Engine.UI deriving from an engine class of scripts when that is known.
template <class T, class Base>
ClassBuilder<T> ClassUnder(script::State& state, Module& ui, const char* name) {
    if (script::detail::Registrar::Find(state.core(), script::detail::TypeIdOf<Base>())) return ui.Class<T, Base>(name);
    return ui.Class<T>(name);
}

void BindLayoutTypes(script::State& state, Module& ui) {
    ClassUnder<RectTransform, Transform>(state, ui, "RectTransform")
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
        .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
        .Property("offsetMin", &RectTransform::offsetMin, &RectTransform::SetOffsetMin)
        .Property("offsetMax", &RectTransform::offsetMax, &RectTransform::SetOffsetMax)
        .Property("width", [](const RectTransform& rect) { return rect.rect().width; })
        .Property("height", [](const RectTransform& rect) { return rect.rect().height; })
        .Method("GetWorldCorners",
                [](const RectTransform& rect) {
                    const auto corners = rect.GetWorldCorners();
                    return std::vector<Vector3>(corners.begin(), corners.end());
                })
        .Method("SetSizeWithCurrentAnchors",
                [](RectTransform& rect, int axis, float size) {
                    rect.SetSizeWithCurrentAnchors(
                        axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
                })
        .Method("SetAsLastSibling", [](RectTransform& rect) { rect.SetAsLastSibling(); })
        .Method("SetAsFirstSibling", [](RectTransform& rect) { rect.SetAsFirstSibling(); });

    ClassUnder<Canvas, Component>(state, ui, "Canvas")
        .Property("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder)
        .Property("overrideSorting", &Canvas::overrideSorting, &Canvas::SetOverrideSorting)
        .Property("scaleFactor", &Canvas::scaleFactor)
        .Property("enabled", &Canvas::enabled, &Canvas::SetEnabled)
        .StaticMethod("ForceUpdateCanvases", [] { GuiSystem::Current().ForceUpdateCanvases(); });

    ClassUnder<LayoutElement, Component>(state, ui, "LayoutElement")
        .Property("preferredWidth", &LayoutElement::preferredWidth, &LayoutElement::SetPreferredWidth)
        .Property("preferredHeight", &LayoutElement::preferredHeight, &LayoutElement::SetPreferredHeight)
        .Property("ignoreLayout", &LayoutElement::ignoreLayout, &LayoutElement::SetIgnoreLayout);

    ClassUnder<EventSystem, Component>(state, ui, "EventSystem")
        .StaticMethod("IsPointerOverGameObject", [](std::optional<int> pointerId) {
            auto* events = EventSystem::current();
            return events && events->IsPointerOverGameObject(pointerId.value_or(-1));
        });
}

void BindGraphics(script::State& state, Module& ui) {
    ClassUnder<Graphic, Component>(state, ui, "Graphic")
        .Property("color", &Graphic::color, &Graphic::SetColor)
        .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget)
        .Property("enabled", &Graphic::enabled, &Graphic::SetEnabled)
        .Property(
            "alpha", [](Graphic& graphic) { return graphic.canvasRenderer().GetAlpha(); },
            [](Graphic& graphic, float alpha) { graphic.canvasRenderer().SetAlpha(alpha); });

    ui.Class<Image, Graphic>("Image")
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Property("fillClockwise", &Image::fillClockwise, &Image::SetFillClockwise)
        .Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin)
        .Property(
            "fillMethod", [](const Image& image) { return static_cast<int>(image.fillMethod()); },
            [](Image& image, int method) { image.SetFillMethod(static_cast<Image::FillMethod>(method)); })
        .Property(
            "type", [](const Image& image) { return static_cast<int>(image.type()); },
            [](Image& image, int type) { image.SetType(static_cast<Image::Type>(type)); })
        .Property("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect)
        .Method("SetNativeSize", &Image::SetNativeSize);

    ui.Class<RawImage, Graphic>("RawImage");

    ui.Class<Text, Graphic>("Text")
        .Property("text", &Text::text, [](Text& text, std::string value) { text.SetText(std::move(value)); })
        .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
        .Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing)
        .Property("supportRichText", &Text::supportRichText, &Text::SetSupportRichText)
        .Property(
            "alignment", [](const Text& text) { return static_cast<int>(text.alignment()); },
            [](Text& text, int alignment) { text.SetAlignment(static_cast<TextAnchor>(alignment)); })
        .Property("preferredWidth", &Text::preferredWidth)
        .Property("preferredHeight", &Text::preferredHeight);
}

void BindWidgets(script::State& state, Module& ui) {
    ClassUnder<Selectable, Component>(state, ui, "Selectable")
        .Property("interactable", &Selectable::interactable, &Selectable::SetInteractable);

    ui.Class<Button, Selectable>("Button")
        .Method("AddClick",
                [](Button& button, std::function<void()> f) { return button.onClick().AddListener(std::move(f)); })
        .Method("RemoveClick", [](Button& button, int id) { button.onClick().RemoveListener(id); })
        .Method("RemoveAllClicks", [](Button& button) { button.onClick().RemoveAllListeners(); });

    ui.Class<Toggle, Selectable>("Toggle")
        .Property("isOn", &Toggle::isOn, &Toggle::SetIsOn)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
        .Method("AddValueChanged",
                [](Toggle& toggle, std::function<void(bool)> f) {
                    return toggle.onValueChanged().AddListener(std::move(f));
                })
        .Method("RemoveAllValueChanged", [](Toggle& toggle) { toggle.onValueChanged().RemoveAllListeners(); })
        .Property("onValueChanged", [](Toggle& toggle) { return std::make_shared<ToggleEvent>(toggle); });

    ui.Class<Slider, Selectable>("Slider")
        .Property("value", &Slider::value, &Slider::SetValue)
        .Property("normalizedValue", &Slider::normalizedValue, &Slider::SetNormalizedValue)
        .Property("minValue", &Slider::minValue, [](Slider& s, float min) { s.SetRange(min, s.maxValue()); })
        .Property("maxValue", &Slider::maxValue, [](Slider& s, float max) { s.SetRange(s.minValue(), max); })
        .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
        .Method("AddValueChanged",
                [](Slider& slider, std::function<void(float)> f) {
                    return slider.onValueChanged().AddListener(std::move(f));
                })
        .Method("RemoveAllValueChanged", [](Slider& slider) { slider.onValueChanged().RemoveAllListeners(); })
        .Property("onValueChanged", [](Slider& slider) { return std::make_shared<SliderEvent>(slider); });

    ClassUnder<ScrollRect, Component>(state, ui, "ScrollView")
        .Property("normalizedPosition", &ScrollRect::normalizedPosition, &ScrollRect::SetNormalizedPosition)
        .Property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
                  &ScrollRect::SetHorizontalNormalizedPosition)
        .Property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                  &ScrollRect::SetVerticalNormalizedPosition)
        .Property("horizontal", &ScrollRect::horizontal, &ScrollRect::SetHorizontal)
        .Property("vertical", &ScrollRect::vertical, &ScrollRect::SetVertical)
        .Property("inertia", &ScrollRect::inertia, &ScrollRect::SetInertia)
        .Property("elasticity", &ScrollRect::elasticity, &ScrollRect::SetElasticity)
        .Property("velocity", &ScrollRect::velocity, &ScrollRect::SetVelocity)
        .Property("content", [](const ScrollRect& scroll) { return scroll.content(); })
        .Method("StopMovement", &ScrollRect::StopMovement)
        .Method("AddValueChanged",
                [](ScrollRect& scroll, std::function<void(Vector2)> f) {
                    return scroll.onValueChanged().AddListener(std::move(f));
                })
        .Method("RemoveAllValueChanged", [](ScrollRect& scroll) { scroll.onValueChanged().RemoveAllListeners(); });

    ui.Class<InputField, Selectable>("InputField")
        .Property("text", &InputField::text,
                  [](InputField& field, std::string text) { field.SetText(std::move(text)); })
        .Property("characterLimit", &InputField::characterLimit, &InputField::SetCharacterLimit)
        .Property("isFocused", &InputField::isFocused)
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField)
        .Method("AddValueChanged",
                [](InputField& field, std::function<void(std::string)> f) {
                    return field.onValueChanged().AddListener([f = std::move(f)](const std::string& text) { f(text); });
                })
        .Method("AddEndEdit",
                [](InputField& field, std::function<void(std::string)> f) {
                    return field.onEndEdit().AddListener([f = std::move(f)](const std::string& text) { f(text); });
                })
        .Method("RemoveAllValueChanged", [](InputField& field) { field.onValueChanged().RemoveAllListeners(); });

    ui.Class<Dropdown, Selectable>("Dropdown")
        .Property("value", &Dropdown::value, &Dropdown::SetValue)
        .Property("optionCount", [](const Dropdown& dropdown) { return static_cast<int>(dropdown.options().size()); })
        .Method("AddOptions", [](Dropdown& dropdown, std::vector<std::string> texts) { dropdown.AddOptions(texts); })
        .Method("ClearOptions", &Dropdown::ClearOptions)
        .Method("Show", &Dropdown::Show)
        .Method("Hide", &Dropdown::Hide)
        .Method("AddValueChanged", [](Dropdown& dropdown, std::function<void(int)> f) {
            return dropdown.onValueChanged().AddListener(std::move(f));
        });
}

}  // namespace

void BindGui(script::State& state) {
    Module ui = state.ModuleAt("Engine.UI");
    BindLayoutTypes(state, ui);
    BindGraphics(state, ui);
    BindWidgets(state, ui);
}

}  // namespace kv::engine
