/*
 * Registers the interface's component types under the names by which they are looked up. Most need
 * only a Register call; RectTransform and Dropdown also get fields that go through accessor
 * functions, built by AccessorField. RegisterGuiComponentTypes is the entry point and does nothing
 * when the set is already there.
 */
#include "engine/core/component_type.h"
#include "engine/gui/button.h"
#include "engine/gui/canvas.h"
#include "engine/gui/canvas_scaler.h"
#include "engine/gui/dropdown.h"
#include "engine/gui/event_system.h"
#include "engine/gui/event_trigger.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/image.h"
#include "engine/gui/input_field.h"
#include "engine/gui/input_module.h"
#include "engine/gui/layout_group.h"
#include "engine/gui/mask.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/shadow.h"
#include "engine/gui/slider.h"
#include "engine/gui/text.h"
#include "engine/gui/toggle.h"

namespace kv::engine {

namespace {

// A field read and written through the component's own accessors, so that setting it keeps the component's
// dependent state (a rectangle's size, a drop-down's caption) in step.
template <class C, class V>
FieldInfo AccessorField(std::string name, V (*get)(const C&), void (*set)(C&, const V&)) {
    // Both closures hold copies of the function pointers and the setter also a copy of the name,
    // so the FieldInfo depends on nothing local. The casts to C are unchecked: a field may only be
    // used on a component of the type it was registered for.
    return FieldInfo{name,
                     [get](const Component& component) { return FieldValue(get(static_cast<const C&>(component))); },
                     [set, name](Component& component, const FieldValue& value) {
                         // There is no conversion between kinds: get_if yields null unless the
                         // value holds exactly a V. ThrowFieldKind must not return, since the
                         // pointer is dereferenced right after it.
                         auto* typed = std::get_if<V>(&value);
                         if (!typed) ThrowFieldKind(name, "another kind of value");
                         set(static_cast<C&>(component), *typed);
                     }};
}

void RegisterRectTransform(ComponentTypes& types) {
    // Anchors and pivot before the size, the anchored position last: each is measured against the ones before.
    auto& type = types.Register<RectTransform>("RectTransform");
    // The template arguments are spelled out because a lambda's conversion to a function pointer
    // is not considered when they are deduced. For the same reason the lambdas here must capture
    // nothing.
    type.fields.push_back(AccessorField<RectTransform, Vector2>(
        "anchorMin", [](const RectTransform& r) { return r.anchorMin(); },
        [](RectTransform& r, const Vector2& v) { r.SetAnchorMin(v); }));
    type.fields.push_back(AccessorField<RectTransform, Vector2>(
        "anchorMax", [](const RectTransform& r) { return r.anchorMax(); },
        [](RectTransform& r, const Vector2& v) { r.SetAnchorMax(v); }));
    type.fields.push_back(AccessorField<RectTransform, Vector2>(
        "pivot", [](const RectTransform& r) { return r.pivot(); },
        [](RectTransform& r, const Vector2& v) { r.SetPivot(v); }));
    type.fields.push_back(AccessorField<RectTransform, Vector2>(
        "sizeDelta", [](const RectTransform& r) { return r.sizeDelta(); },
        [](RectTransform& r, const Vector2& v) { r.SetSizeDelta(v); }));
    type.fields.push_back(AccessorField<RectTransform, Vector2>(
        "anchoredPosition", [](const RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, const Vector2& v) { r.SetAnchoredPosition(v); }));
}

void RegisterDropdown(ComponentTypes& types) {
    auto& type = types.Register<Dropdown>("Dropdown");
    // The options appear as a plain list of strings; whatever else an option holds is not part of
    // this field.
    type.fields.push_back(AccessorField<Dropdown, std::vector<std::string>>(
        "options",
        [](const Dropdown& d) {
            std::vector<std::string> texts;
            for (auto& option : d.options()) texts.push_back(option.text);
            return texts;
        },
        [](Dropdown& d, const std::vector<std::string>& texts) {
            // The selected index is read before the list is emptied and put back once the new
            // texts are in, so replacing the options keeps it: index 2 is set to 2 again. Restored
            // any earlier, it would be set against an empty list.
            const int value = d.value();
            d.ClearOptions();
            d.AddOptions(texts);
            d.SetValueWithoutNotify(value);
        }));
}

}  // namespace

void RegisterGuiComponentTypes(ComponentTypes& types) {
    // RectTransform stands for the whole set, as it is registered first here. Renaming it means
    // changing this check too, or a second call would register everything again.
    if (types.Find("RectTransform")) return;  // registered already
    RegisterRectTransform(types);
    // The string is the key that Find looks up, so changing one breaks whatever names the type by
    // it.
    types.Register<CanvasRenderer>("CanvasRenderer");
    types.Register<Canvas>("Canvas");
    types.Register<CanvasScaler>("CanvasScaler");
    types.Register<GraphicRaycaster>("GraphicRaycaster");
    types.Register<Image>("Image");
    types.Register<RawImage>("RawImage");
    types.Register<Text>("Text");
    types.Register<RectMask2D>("RectMask2D");
    types.Register<Mask>("Mask");
    types.Register<Shadow>("Shadow");
    types.Register<Outline>("Outline");
    types.Register<Button>("Button");
    types.Register<Toggle>("Toggle");
    types.Register<ToggleGroup>("ToggleGroup");
    types.Register<Slider>("Slider");
    types.Register<ScrollRect>("ScrollRect");
    types.Register<InputField>("InputField");
    // A bare Register call here would leave out the options field.
    RegisterDropdown(types);
    types.Register<LayoutElement>("LayoutElement");
    types.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    types.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    types.Register<GridLayoutGroup>("GridLayoutGroup");
    types.Register<ContentSizeFitter>("ContentSizeFitter");
    types.Register<EventTrigger>("EventTrigger");
    types.Register<EventSystem>("EventSystem");
    types.Register<StandaloneInputModule>("StandaloneInputModule");
    types.Register<TouchInputModule>("TouchInputModule");
}

}  // namespace kv::engine
