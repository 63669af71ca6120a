/*
 * Connects the text, name-plate and toolkit code to the rest of the client. RegisterUiTexts runs
 * against the current engine: it registers the component types, fills the part makers and hands
 * BindUiTexts to the script bindings, which call it later with a script state. BindUiTexts then
 * describes the rich text, the colour flash and the toolkit to that state. The bindings hold
 * little logic of their own: they adapt script values, such as nil or an optional function, to
 * what the C++ side expects.
 */
#include "ui/ui_texts_registration.h"
#include "assets/interface_root.h"

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "entities/mono_entity.h"
#include "entities/part_makers.h"
#include "framework/core/lua_manager.h"
#include "script/module.h"
#include "script/state.h"
#include "ui/drop_item_image.h"
#include "ui/hud_part.h"
#include "ui/hud_talk_part.h"
#include "ui/rich_text.h"
#include "ui/shake_color.h"
#include "ui/ui_component_types.h"
#include "ui/ui_tool.h"

namespace kv {

namespace {

// Reads a table field as text for the part makers. A missing field gives an empty string rather
// than an error, and a value that is not a string goes through ToString, so callers need no check
// of their own.
std::string TextField(const script::LuaTable& table, const char* key) {
    const auto value = table.Get(key);
    // Nil is tested first so that a missing key does not reach ToString and come back as some text
    // for nil.
    return value.IsNil() ? std::string() : value.ToString();
}

void BindRichText(script::State& state) {
    auto uiex = state.ModuleAt("UIEx");
    // m_obj is given as a property with a getter only, so scripts can read the object but not
    // replace it; the other members are bound directly as fields.
    uiex.Class<SmiliesData>("SmiliesData")
        .Doc("One emoticon or link of a rich text: its kind, where it stands in the text and its object.")
        .Field("type", &SmiliesData::type)
        .Doc("Its kind: an emoticon or a link.")
        .Field("m_iStartIndex", &SmiliesData::m_iStartIndex)
        .Doc("The first character it covers.")
        .Field("m_iEndIndex", &SmiliesData::m_iEndIndex)
        .Doc("The last character it covers.")
        .Field("m_strId", &SmiliesData::m_strId)
        .Doc("The emoticon's id.")
        .Field("m_strLinkid", &SmiliesData::m_strLinkid)
        .Doc("The link's digit.")
        .Property("m_obj", [](const SmiliesData& data) { return data.m_obj; })
        .Doc("The object that shows it.");
    // The text property is bound on RichText itself, with its own getter and setter, so that an
    // assignment goes through RichText::SetText. Its setter takes an optional, which is how a nil
    // from a script is accepted and turned into empty text. The remaining properties have no
    // setter, because they are worked out from the text.
    uiex.Class<RichText, engine::Text>("RichText")
        .Doc("A Text that shows the chat markup: emoticons and link buttons (docs/scripting.md).")
        .Property(
            "text", [](const RichText& text) { return text.text(); },
            [](RichText& text, std::optional<std::string> value) { text.SetText(value.value_or("")); })
        .Doc("The text with its chat markup; nil sets \"\".")
        .Property("smiliesData", [](const RichText& text) { return text.smiliesData(); })
        .Doc("The emoticons and links of the text shown.")
        .Property("preferredWidth", &RichText::preferredWidth)
        .Doc("The width the text needs on one line.")
        .Property("preferredHeight", &RichText::preferredHeight)
        .Doc("The height the text needs at its width.")
        .Method("resetSmiliesDataPosition", &RichText::resetSmiliesDataPosition)
        .Doc("Places the emoticons and links again, after a layout change.");
}

// The fields are bound to the members of the running component, not to copies, so a script that
// touches them works on the flash in progress. StartShake is the usual way in: it takes object,
// speed, colour and count in that order, so a call with 2 and 3 around the colour means speed 2
// and three flashes.
void BindShakeColor(script::State& state) {
    state.ModuleAt("")
        .Class<ShakeColor, engine::Component>("ShakeColor")
        .Doc("Flashes an image's colour in and out.")
        .StaticMethod("StartShake", [](engine::SceneObject& go, float speed, engine::Color color,
                                       int times) { ShakeColor::StartShake(go, speed, color, times); })
        .Doc("Flashes the object's image towards a colour and back so many times, at a speed.")
        .Property(
            "_damageImage", [](const ShakeColor& shake) { return shake._damageImage; },
            [](ShakeColor& shake, engine::Image* image) { shake._damageImage = image; })
        .Doc("The image it flashes.")
        .Field("damaged", &ShakeColor::damaged)
        .Doc("Whether it flashes now.")
        .Field("_flashSpeed", &ShakeColor::_flashSpeed)
        .Doc("How fast it flashes.")
        .Field("_startColor", &ShakeColor::_startColor)
        .Doc("The colour it starts from.")
        .Field("_endColor", &ShakeColor::_endColor)
        .Doc("The colour it flashes to: the start colour, transparent.")
        .Field("_canUpdate", &ShakeColor::_canUpdate)
        .Doc("Whether it steps each frame.")
        .Field("_shakeTimes", &ShakeColor::_shakeTimes)
        .Doc("How many flashes it makes.")
        .Field("_onceTime", &ShakeColor::_onceTime)
        .Doc("Seconds of one flash.")
        .Field("_culTime", &ShakeColor::_culTime)
        .Doc("Seconds into the flash now.")
        .Field("_startIndex", &ShakeColor::_startIndex)
        .Doc("The half-flashes made so far.");
}

/// A script callback as the toolkit takes it; none stays none.
std::function<void()> Callback(std::optional<script::LuaFunction> function) {
    // Two cases count as none: no argument at all, and a function value that is itself empty. Both
    // must give an empty std::function, because the toolkit tests its callback before calling it;
    // a wrapper around an empty script function would pass that test and then be called.
    if (!function || !*function) return {};
    // The function is held by value in the closure, since the toolkit may call it from a load that
    // finishes after the script's own call has returned.
    return [function = *function] { function(); };
}

// Carries no data. The toolkit is a namespace of free functions, and the binding needs a C++ type
// to attach its static members to.
struct UIToolHandle {};

// Each function is wrapped in a lambda that fixes the argument types scripts may pass. Where a
// lambda takes a SceneObject pointer, the toolkit function behind it handles null itself, by
// logging or returning; where it takes a reference, the toolkit does no such test. Keep that split
// when adding members.
void BindUITool(script::State& state) {
    using namespace UITool;
    // Mind the argument order below: ChangeSpriteByName takes the sprite name before the bundle,
    // while ChangeSpriteWithSize and LoadSingleSprite take the bundle first. Both are plain
    // strings, so a swap is not caught by the types.
    state.ModuleAt("ZuravodadO.Tool")
        .Class<UIToolHandle>("UITool")
        .Doc("What scripts do to interface elements.")
        .Constructor<>()
        .Doc("An empty handle; every member is of the class.")
        // Scripts know materials by their own class, not as bare assets.
        .StaticProperty("MatRenderTexture",
                        [] { return std::dynamic_pointer_cast<engine::Material>(MatRenderTexture()); })
        .Doc("The material of raw images that show a model rendered into a texture.")
        .StaticMethod("SetGrey", [](engine::SceneObject* go) { SetGrey(go); })
        .Doc("Draws the object's image grey.")
        .StaticMethod("SetDefault", [](engine::SceneObject* go) { SetDefault(go); })
        .Doc("Draws the object's image normally again.")
        .StaticMethod("BatchSetGrey", [](engine::SceneObject& go) { BatchSetGrey(go); })
        .Doc("Draws every image of the object and below it grey.")
        .StaticMethod("BatchSetDefaultColor", [](engine::SceneObject& go) { BatchSetDefaultColor(go); })
        .Doc("Draws every image of the object and below it normally again.")
        .StaticMethod("ChangeSpriteByName", [](std::string name, std::string bundle,
                                               engine::Image& image) { ChangeSpriteByName(name, bundle, image); })
        .Doc(
            "Shows the atlas sprite of a name on the image, at once when the atlas is registered, else once its bundle "
            "has loaded.")
        .StaticMethod("ChangeSpriteWithSize",
                      [](std::string bundle, std::string name, engine::Image& image,
                         std::optional<script::LuaFunction> callback) {
                          // The function is called only if the image still exists when the atlas
                          // is ready.
                          ChangeSpriteWithSize(bundle, name, image, Callback(std::move(callback)));
                      })
        .Doc("ChangeSpriteByName, then sizes the image to the sprite and calls the function.")
        .StaticMethod("CacheAtlas", [](std::string bundle) { CacheAtlas(bundle); })
        .Doc("Registers the atlas of a bundle under the bundle's name.")
        .StaticMethod("LoadSingleSprite",
                      [](std::string bundle, std::string name, engine::Image& image,
                         std::optional<script::LuaFunction> callback) {
                          // Here the function is called once the bundle has loaded, even if the
                          // sprite was not found or the image is gone, but not when the bundle
                          // fails to load.
                          LoadSingleSprite(bundle, name, image, Callback(std::move(callback)));
                      })
        .Doc("Loads a sprite asset of a bundle into the image, at its native size, and calls the function.")
        .StaticMethod("ChangeSpriteColor",
                      [](engine::Graphic& image, engine::Color col) { ChangeSpriteColor(image, col); })
        .Doc("Tints an element.")
        .StaticMethod("ChangeImageColorAplah",
                      [](engine::Graphic& image, float value) { ChangeImageColorAplah(image, value); })
        .Doc("Sets an element's alpha.")
        .StaticMethod("UICanvasRendererSetAlpha",
                      [](engine::SceneObject* go, float alpha) { UICanvasRendererSetAlpha(go, alpha); })
        .Doc("Sets the alpha the object's canvas renderer multiplies in.")
        .StaticMethod("GetAllChildrenWidthOrHeight",
                      [](engine::SceneObject& root) { return GetAllChildrenWidthOrHeight(root); })
        .Doc("The width and height that the content below the object spans.")
        .StaticMethod("ResetScrollViewContentSize",
                      [](engine::RectTransform& rect, bool vertical) { ResetScrollViewContentSize(rect, vertical); })
        .Doc("Sizes a scroll view's content to its children, vertically or across.")
        .StaticMethod("SetTextPreferred", [](engine::Text& text) { SetTextPreferred(text); })
        .Doc("Sizes a text's rectangle to what the text needs.")
        .StaticMethod("GetTextWidth",
                      [](engine::Text& text, std::string content) { return GetTextWidth(text, content); })
        .Doc("The width a text element needs to show a string on one line.")
        .StaticMethod("SubString", [](std::string text, int len) { return SubString(text, len); })
        .Doc("The first so many characters and \"..\", when the text is longer.")
        .StaticMethod("RemoveMultilateData", [](engine::Text& text) { RemoveMultilateData(text); })
        .Doc("Deactivates the active children of a text that lie more than 15 units below it.")
        .StaticMethod("PlayAnimation", [](engine::SceneObject& obj, std::string name) { PlayAnimation(obj, name); })
        .Doc("Plays a named clip on the object's clip player, or the first one below it; raises when there is none.")
        .StaticMethod("SetAllCanvasState", [](engine::SceneObject* go, bool state) { SetAllCanvasState(go, state); })
        .Doc("Enables or disables every canvas of the object and below it.")
        .StaticMethod("AddCanvasAndGraphicRaycaster", [](engine::SceneObject& go) { AddCanvasAndGraphicRaycaster(go); })
        .Doc("Gives the object a canvas of its own that takes pointer hits.")
        .StaticMethod("RemoveAllTweenActionScript",
                      [](engine::SceneObject* go) {
                          // Components are matched by their registered type names, so the tween
                          // classes need not be known here. Renaming either type in its
                          // registration would make this call pass over it.
                          DestroyComponentsNamed(go, {"TweenAction", "TweenEngine"});
                      })
        .Doc("Destroys every tween component of the object and below it.")
        .StaticMethod("CloseUpdatingUI", [] { CloseUpdatingUI(); })
        .Doc(
            "Ends the start-up phase: closes the update panel, empties the temporary bundle cache and marks the "
            "scripts' set-up as over.");
}

}  // namespace

// Takes any script state and keeps nothing between calls, so it can run once for each state.
void BindUiTexts(script::State& state) {
    BindRichText(state);
    BindShakeColor(state);
    BindUITool(state);
}

void RegisterUiTexts() {
    // Also needed by the toolkit: DestroyComponentsNamed looks up a component's type name in this
    // same service, and passes over components whose type it does not find there.
    RegisterUiComponentTypes(engine::Engine::Current().Service<engine::ComponentTypes>());
    // Each maker is a single slot, so an assignment here replaces whatever was set before.
    auto& makers = PartMakers::Instance();
    makers.hud = [](MonoEntity& entity, const script::LuaTable& args) -> std::unique_ptr<Part> {
        // Kept in a local because the function pointer taken from it on the next line is still
        // used when the part is built.
        auto setUp = args.Get("onAddHudPartDone");
        auto* function = setUp.Get<script::LuaFunction>();
        // A field that is missing or not a function leaves the pointer null, and the part gets an
        // empty LuaFunction. A table holding only prefabName therefore builds a part with that
        // name, no function and an empty entityType.
        return std::make_unique<HudPart>(entity, TextField(args, "prefabName"),
                                         function ? *function : script::LuaFunction(), TextField(args, "entityType"));
    };
    // Unlike the hud maker, this one gets the bind name directly, not a table of arguments.
    makers.hudTalk = [](MonoEntity& entity, const std::string& bindName) -> std::unique_ptr<Part> {
        return std::make_unique<HudTalkPart>(entity, bindName);
    };
    // Makes no part: it shows the image at once and returns nothing, so the entity gets no object
    // to own from here.
    makers.dropItemImage = [](MonoEntity& entity, const script::LuaTable& args) {
        ShowDropItemImage(entity, TextField(args, "name"), TextField(args, "bundleName"));
    };
    // Only the function is stored here; no script state is needed yet.
    ScriptBindings::Instance().Add("UiTexts", BindUiTexts);
    // Passes the function, not its result, so the material is not loaded by this registration but
    // when the function is first called.
    InterfaceRoot::Instance().SetRenderTextureMaterial(&UITool::MatRenderTexture);
}

}  // namespace kv
