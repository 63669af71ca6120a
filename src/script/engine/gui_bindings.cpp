/*
 * Exposes the interface toolkit to scripts under `Engine.UI`, in three groups: layout and canvas
 * types, drawn elements, and widgets that take input. Properties mostly map straight to the C++
 * getters and setters; lambdas convert enums to plain numbers and hand script functions over to a
 * widget's events. Classes with a base from outside the toolkit look it up first and do without it
 * when it is absent, while those deriving inside the toolkit name their base outright, so each
 * base is bound ahead of its subclasses.
 */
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
    // The base is a template argument, so the same test puts RectTransform under Transform and the
    // others under Component. When the base is not registered the class still works, but scripts
    // see only the members bound here, which is why some of them, such as `enabled`, are bound
    // again on these classes.
    if (script::detail::Registrar::Find(state.core(), script::detail::TypeIdOf<Base>())) return ui.Class<T, Base>(name);
    return ui.Class<T>(name);
}

// Registers the types that place and host elements. None of them is a base for another, so their
// order among themselves does not matter, but Transform and Component have to be bound before this
// runs if scripts are to see the inheritance.
void BindLayoutTypes(script::State& state, Module& ui) {
    // `width` and `height` are read from the resulting rectangle and cannot be assigned; a script
    // changes the size through `sizeDelta`, the offsets or SetSizeWithCurrentAnchors. For example,
    // anchors at 0.25 and 0.75 across a parent 400 wide span 200 units, so a `sizeDelta` of 20
    // across gives a width of 220. With both anchors at 0.5 the span is 0 and the same value gives
    // a width of 20.
    ClassUnder<RectTransform, Transform>(state, ui, "RectTransform")
        .Doc(
            "The transform of an interface element: a rectangle placed by anchors, pivot, size and position in its "
            "parent's rectangle.")
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)
        .Doc("The pivot's offset from the anchors' reference point, in the canvas's units.")
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
        .Doc("The size beyond the anchors' span (the size itself when both anchors meet).")
        .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .Doc("The lower left anchor, as fractions of the parent's rectangle.")
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .Doc("The upper right anchor, as fractions of the parent's rectangle.")
        .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
        .Doc("The point it turns and scales about, as fractions of its own rectangle.")
        .Property("offsetMin", &RectTransform::offsetMin, &RectTransform::SetOffsetMin)
        .Doc("The lower left corner's offset from its anchor.")
        .Property("offsetMax", &RectTransform::offsetMax, &RectTransform::SetOffsetMax)
        .Doc("The upper right corner's offset from its anchor.")
        .Property("width", [](const RectTransform& rect) { return rect.rect().width; })
        .Doc("The width of its rectangle.")
        .Property("height", [](const RectTransform& rect) { return rect.rect().height; })
        .Doc("The height of its rectangle.")
        .Method("GetWorldCorners",
                [](const RectTransform& rect) {
                    // The corners are copied into a vector, so the script receives values from the
                    // moment of the call; they do not follow the element when it moves later.
                    const auto corners = rect.GetWorldCorners();
                    return std::vector<Vector3>(corners.begin(), corners.end());
                })
        .Doc("The four corners in the world: lower left, upper left, upper right, lower right.")
        .Method("SetSizeWithCurrentAnchors",
                [](RectTransform& rect, int axis, float size) {
                    // Only 0 means horizontal. Any other number, not just 1, sets the vertical
                    // size.
                    rect.SetSizeWithCurrentAnchors(
                        axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
                })
        .Doc("Sets the size along an axis (0 across, 1 up) keeping the anchors.")
        .Method("SetAsLastSibling", [](RectTransform& rect) { rect.SetAsLastSibling(); })
        .Doc("Moves it last among its siblings, drawn on top.")
        .Method("SetAsFirstSibling", [](RectTransform& rect) { rect.SetAsFirstSibling(); })
        .Doc("Moves it first among its siblings, drawn below.");

    // ForceUpdateCanvases is static and goes to the current GuiSystem, so it is called on the
    // class and concerns every canvas, not one. It is for scripts that change an element and need
    // its new size before the usual update.
    ClassUnder<Canvas, Component>(state, ui, "Canvas")
        .Doc("The root of an interface: draws the elements below it, over the screen or for a camera.")
        .Property("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder)
        .Doc("Its order among the canvases drawn together: higher on top.")
        .Property("overrideSorting", &Canvas::overrideSorting, &Canvas::SetOverrideSorting)
        .Doc("Whether a nested canvas sorts by its own order.")
        .Property("scaleFactor", &Canvas::scaleFactor)
        .Doc("The scale its elements are drawn at.")
        .Property("enabled", &Canvas::enabled, &Canvas::SetEnabled)
        .Doc("Whether it draws.")
        .StaticMethod("ForceUpdateCanvases", [] { GuiSystem::Current().ForceUpdateCanvases(); })
        .Doc("Lays out and rebuilds every canvas now.");

    // The two sizes are independent: a width of 120 with a height of -1 asks the group for a width
    // and leaves the height to it.
    ClassUnder<LayoutElement, Component>(state, ui, "LayoutElement")
        .Doc("The size an element asks of the layout group above it.")
        .Property("preferredWidth", &LayoutElement::preferredWidth, &LayoutElement::SetPreferredWidth)
        .Doc("The width it asks for; -1 for none.")
        .Property("preferredHeight", &LayoutElement::preferredHeight, &LayoutElement::SetPreferredHeight)
        .Doc("The height it asks for; -1 for none.")
        .Property("ignoreLayout", &LayoutElement::ignoreLayout, &LayoutElement::SetIgnoreLayout)
        .Doc("Whether layout groups leave it alone.");

    ClassUnder<EventSystem, Component>(state, ui, "EventSystem")
        .Doc("Delivers pointer and key input to interface elements.")
        .StaticMethod("IsPointerOverGameObject",
                      [](std::optional<int> pointerId) {
                          // There may be no event system at the moment. The test for null comes
                          // first, so the answer is then false and nothing is called through the
                          // pointer.
                          auto* events = EventSystem::current();
                          // A missing id becomes -1, the number that stands for the mouse; finger
                          // ids are passed on unchanged.
                          return events && events->IsPointerOverGameObject(pointerId.value_or(-1));
                      })
        .Doc("Whether a pointer (the mouse unless a finger id is given) is over an interface element.");
}

// Graphic is bound first because Image, RawImage and Text name it as their base without a lookup.
// A new drawn element belongs after it for the same reason.
void BindGraphics(script::State& state, Module& ui) {
    // `alpha` is kept by the element's canvas renderer, while `color` is set on the graphic
    // itself, so they are two separate settings. A script can fade an element through `alpha` and
    // leave the tint it was given alone.
    ClassUnder<Graphic, Component>(state, ui, "Graphic")
        .Doc("What every drawn interface element is: a colour, an alpha and whether it takes pointer hits.")
        .Property("color", &Graphic::color, &Graphic::SetColor)
        .Doc("Its tint.")
        .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget)
        .Doc("Whether it takes pointer hits.")
        .Property("enabled", &Graphic::enabled, &Graphic::SetEnabled)
        .Doc("Whether it is drawn.")
        .Property(
            "alpha", [](Graphic& graphic) { return graphic.canvasRenderer().GetAlpha(); },
            [](Graphic& graphic, float alpha) { graphic.canvasRenderer().SetAlpha(alpha); })
        .Doc("The alpha its canvas renderer multiplies in.");

    // The enums cross into scripts as plain numbers, cast in both directions with no range check,
    // so scripts should keep to the numbers listed in the texts. Changing the order of FillMethod
    // or Type in C++ would change what existing scripts mean by them. The fill settings count only
    // for a filled image: to show the left or right half of a sprite, set `type` to 3,
    // `fillMethod` to 0 and `fillAmount` to 0.5.
    ui.Class<Image, Graphic>("Image")
        .Doc("An interface element showing a sprite: simple, sliced, tiled or filled.")
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Doc("How much of a filled image shows, 0 to 1.")
        .Property("fillClockwise", &Image::fillClockwise, &Image::SetFillClockwise)
        .Doc("Whether a radial fill turns clockwise.")
        .Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin)
        .Doc("Where a fill starts, by number.")
        .Property(
            "fillMethod", [](const Image& image) { return static_cast<int>(image.fillMethod()); },
            [](Image& image, int method) { image.SetFillMethod(static_cast<Image::FillMethod>(method)); })
        .Doc("0 horizontal, 1 vertical, 2 radial 90, 3 radial 180, 4 radial 360.")
        .Property(
            "type", [](const Image& image) { return static_cast<int>(image.type()); },
            [](Image& image, int type) { image.SetType(static_cast<Image::Type>(type)); })
        .Doc("0 simple, 1 sliced, 2 tiled, 3 filled.")
        .Property("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect)
        .Doc("Whether the sprite keeps its proportions.")
        .Method("SetNativeSize", &Image::SetNativeSize)
        .Doc("Sizes it to its sprite.");

    // No members are added, so scripts can use just what Graphic gives: `color`, `raycastTarget`,
    // `enabled` and `alpha`. The texture itself cannot be reached from here.
    ui.Class<RawImage, Graphic>("RawImage").Doc("An interface element showing a whole texture.");

    // `alignment` is a number counted row by row, three to a row: the row is the number divided by
    // 3 and the column is the remainder. So 4 is row 1, column 1, the middle of the rectangle, and
    // 5 is the right end of the same row. Like the enums of Image it is cast without a check. The
    // preferred sizes are measured from the text and have no setter.
    ui.Class<Text, Graphic>("Text")
        .Doc("An interface element showing text in a font.")
        .Property("text", &Text::text, [](Text& text, std::string value) { text.SetText(std::move(value)); })
        .Doc("The text shown.")
        .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
        .Doc("The size of its glyphs, in the canvas's units.")
        .Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing)
        .Doc("The space between lines, as a factor of the line height.")
        .Property("supportRichText", &Text::supportRichText, &Text::SetSupportRichText)
        .Doc("Whether markup such as <color> is read.")
        .Property(
            "alignment", [](const Text& text) { return static_cast<int>(text.alignment()); },
            [](Text& text, int alignment) { text.SetAlignment(static_cast<TextAnchor>(alignment)); })
        .Doc("Where the text sits: 0 upper left to 8 lower right, row by row (docs/components.md).")
        .Property("preferredWidth", &Text::preferredWidth)
        .Doc("The width the text needs on one line.")
        .Property("preferredHeight", &Text::preferredHeight)
        .Doc("The height the text needs at its width.");
}

// Registers the widgets. Selectable comes first, as Button, Toggle, Slider, InputField and
// Dropdown name it as their base and take `interactable` from it. ScrollView derives from
// Component instead, so it has no `interactable`.
void BindWidgets(script::State& state, Module& ui) {
    ClassUnder<Selectable, Component>(state, ui, "Selectable")
        .Doc("What every interactive interface element is: interactable or not, with colour tints.")
        .Property("interactable", &Selectable::interactable, &Selectable::SetInteractable)
        .Doc("Whether it takes input.");

    // RemoveClick works by the id that AddClick returned, not by the function, so a script that
    // wants to take back a single function must keep that number. Adding the same function in two
    // calls gives two listeners.
    ui.Class<Button, Selectable>("Button")
        .Doc("A pressable interface element; its clicks go to script functions.")
        .Method("AddClick",
                [](Button& button, std::function<void()> f) { return button.onClick().AddListener(std::move(f)); })
        .Doc("Adds a function called on each click; returns its id.")
        .Method("RemoveClick", [](Button& button, int id) { button.onClick().RemoveListener(id); })
        .Doc("Removes a click function by id.")
        .Method("RemoveAllClicks", [](Button& button) { button.onClick().RemoveAllListeners(); })
        .Doc("Removes every click function.");

    // Assigning `isOn` runs the value functions, so a script that only brings the toggle in line
    // with its own data should call SetIsOnWithoutNotify, or its own handler is called in turn.
    // Each read of `onValueChanged` makes a new ToggleEvent around the toggle: two reads give two
    // objects for the same toggle, and comparing them as objects tells nothing.
    ui.Class<Toggle, Selectable>("Toggle")
        .Doc("An on-off interface element, alone or in a group.")
        .Property("isOn", &Toggle::isOn, &Toggle::SetIsOn)
        .Doc("Whether it is on; setting it calls the value functions.")
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
        .Doc("Sets it without calling the value functions.")
        .Method("AddValueChanged",
                [](Toggle& toggle, std::function<void(bool)> f) {
                    // The function is moved into the toggle's event, which then owns it.
                    return toggle.onValueChanged().AddListener(std::move(f));
                })
        .Doc("Adds function(isOn); returns its id.")
        .Method("RemoveAllValueChanged", [](Toggle& toggle) { toggle.onValueChanged().RemoveAllListeners(); })
        .Doc("Removes every value function.")
        .Property("onValueChanged", [](Toggle& toggle) { return std::make_shared<ToggleEvent>(toggle); })
        .Doc("The value functions, as an event.");

    // The setters of `minValue` and `maxValue` each pass the other end as it is now, so changing
    // both takes two steps. Going from 0..1 to 10..20, setting `maxValue` first passes through
    // 0..20, while setting `minValue` first asks for a range of 10 to 1. When moving a range up,
    // set the upper end first; when moving it down, the lower. `normalizedValue` is relative to
    // the range: 4 in a range of 2 to 10 is 0.25.
    ui.Class<Slider, Selectable>("Slider")
        .Doc("An interface element for a value between a minimum and a maximum.")
        .Property("value", &Slider::value, &Slider::SetValue)
        .Doc("The value, within the range.")
        .Property("normalizedValue", &Slider::normalizedValue, &Slider::SetNormalizedValue)
        .Doc("The value as a fraction of the range.")
        .Property("minValue", &Slider::minValue, [](Slider& s, float min) { s.SetRange(min, s.maxValue()); })
        .Doc("The lower end of the range.")
        .Property("maxValue", &Slider::maxValue, [](Slider& s, float max) { s.SetRange(s.minValue(), max); })
        .Doc("The upper end of the range.")
        .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
        .Doc("Whether the value keeps to whole numbers.")
        .Method("AddValueChanged",
                [](Slider& slider, std::function<void(float)> f) {
                    // The handler receives the value itself, not its fraction of the range.
                    return slider.onValueChanged().AddListener(std::move(f));
                })
        .Doc("Adds function(value); returns its id.")
        .Method("RemoveAllValueChanged", [](Slider& slider) { slider.onValueChanged().RemoveAllListeners(); })
        .Doc("Removes every value function.")
        .Property("onValueChanged", [](Slider& slider) { return std::make_shared<SliderEvent>(slider); })
        .Doc("The value functions, as an event.");

    // Scripts know this class as ScrollView although the C++ type is ScrollRect, so the class
    // search of GetComponent matches "ScrollView". The position can be set on both axes at once or
    // on one alone, and is a fraction, not a distance. `content` can be read but not replaced.
    ClassUnder<ScrollRect, Component>(state, ui, "ScrollView")
        .Doc("Scrolls its content rectangle by drags, within its viewport.")
        .Property("normalizedPosition", &ScrollRect::normalizedPosition, &ScrollRect::SetNormalizedPosition)
        .Doc("The scroll position, 0 to 1 on each axis.")
        .Property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
                  &ScrollRect::SetHorizontalNormalizedPosition)
        .Doc("The scroll position across, 0 to 1.")
        .Property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                  &ScrollRect::SetVerticalNormalizedPosition)
        .Doc("The scroll position up, 0 to 1.")
        .Property("horizontal", &ScrollRect::horizontal, &ScrollRect::SetHorizontal)
        .Doc("Whether it scrolls across.")
        .Property("vertical", &ScrollRect::vertical, &ScrollRect::SetVertical)
        .Doc("Whether it scrolls up and down.")
        .Property("inertia", &ScrollRect::inertia, &ScrollRect::SetInertia)
        .Doc("Whether it goes on moving after a drag.")
        .Property("elasticity", &ScrollRect::elasticity, &ScrollRect::SetElasticity)
        .Doc("The seconds it takes to spring back from past its ends.")
        .Property("velocity", &ScrollRect::velocity, &ScrollRect::SetVelocity)
        .Doc("Its motion, in units a second.")
        .Property("content", [](const ScrollRect& scroll) { return scroll.content(); })
        .Doc("The transform of what it scrolls.")
        .Method("StopMovement", &ScrollRect::StopMovement)
        .Doc("Stops its motion.")
        .Method("AddValueChanged",
                [](ScrollRect& scroll, std::function<void(Vector2)> f) {
                    // The function gets both axes in one vector, even when the view scrolls along
                    // only one of them.
                    return scroll.onValueChanged().AddListener(std::move(f));
                })
        .Doc("Adds function(position); returns its id.")
        .Method("RemoveAllValueChanged", [](ScrollRect& scroll) { scroll.onValueChanged().RemoveAllListeners(); })
        .Doc("Removes every position function.");

    // Two separate events are offered: one for each change of the text and one for the end of
    // editing. RemoveAllValueChanged clears the first only, so functions added with AddEndEdit
    // stay in place.
    ui.Class<InputField, Selectable>("InputField")
        .Doc("An interface element that takes typed text.")
        .Property("text", &InputField::text,
                  [](InputField& field, std::string text) { field.SetText(std::move(text)); })
        .Doc("The text typed.")
        .Property("characterLimit", &InputField::characterLimit, &InputField::SetCharacterLimit)
        .Doc("The most characters it takes; 0 for no limit.")
        .Property("isFocused", &InputField::isFocused)
        .Doc("Whether it has the keyboard.")
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Doc("Gives it the keyboard.")
        .Method("DeactivateInputField", &InputField::DeactivateInputField)
        .Doc("Takes the keyboard from it.")
        .Method("AddValueChanged",
                [](InputField& field, std::function<void(std::string)> f) {
                    // The inner lambda owns the script's function, so it lives as long as the
                    // listener does. The event lends its text by reference, and the function takes
                    // its own copy on each call, which it may keep.
                    return field.onValueChanged().AddListener([f = std::move(f)](const std::string& text) { f(text); });
                })
        .Doc("Adds function(text), called on each change; returns its id.")
        .Method("AddEndEdit",
                [](InputField& field, std::function<void(std::string)> f) {
                    // This wraps the function in the same way as AddValueChanged but adds it to
                    // the other event, so its id belongs to `onEndEdit`.
                    return field.onEndEdit().AddListener([f = std::move(f)](const std::string& text) { f(text); });
                })
        .Doc("Adds function(text), called when editing ends; returns its id.")
        .Method("RemoveAllValueChanged", [](InputField& field) { field.onValueChanged().RemoveAllListeners(); })
        .Doc("Removes every change function.");

    // `value` is an index into the current options, so it changes meaning when the list does.
    // AddOptions appends: with 2 options present, adding 3 more gives 5, and the first new one has
    // index 2. To replace the list, call ClearOptions before AddOptions.
    ui.Class<Dropdown, Selectable>("Dropdown")
        .Doc("An interface element that picks one of its options.")
        .Property("value", &Dropdown::value, &Dropdown::SetValue)
        .Doc("The 0-based index of the chosen option.")
        .Property("optionCount", [](const Dropdown& dropdown) { return static_cast<int>(dropdown.options().size()); })
        .Doc("The number of its options.")
        .Method("AddOptions", [](Dropdown& dropdown, std::vector<std::string> texts) { dropdown.AddOptions(texts); })
        .Doc("Appends options with these texts.")
        .Method("ClearOptions", &Dropdown::ClearOptions)
        .Doc("Removes every option.")
        .Method("Show", &Dropdown::Show)
        .Doc("Opens its list.")
        .Method("Hide", &Dropdown::Hide)
        .Doc("Closes its list.")
        .Method("AddValueChanged",
                [](Dropdown& dropdown, std::function<void(int)> f) {
                    // The function gets the index of the option, not its text.
                    return dropdown.onValueChanged().AddListener(std::move(f));
                })
        .Doc("Adds function(index); returns its id.");
}

}  // namespace

// Expects Component and Transform to be registered already; OpenEngine calls it after both.
void BindGui(script::State& state) {
    // One module handle is shared by the three groups, so their classes all land in the same
    // `Engine.UI` table.
    Module ui = state.ModuleAt("Engine.UI");
    // The groups do not derive from one another, so these three calls could change places; the
    // order that matters is inside each group.
    BindLayoutTypes(state, ui);
    BindGraphics(state, ui);
    BindWidgets(state, ui);
}

}  // namespace kv::engine
