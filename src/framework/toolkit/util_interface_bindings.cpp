/*
 * Publishes the interface operations to the scripts as functions of the global table Util.
 * RegisterInterfaceToolkitBindings hands BindInterfaceOperations to ScriptBindings, and the table
 * is filled when that function is called with a script state. Each entry pairs a name with a small
 * lambda that forwards to the function of the same name in Util, or in a few cases straight to a
 * widget. The lambda's parameter list states which argument types the entry takes. Each Doc text
 * describes the Function just before it, so the two have to be moved or removed together.
 */
#include "engine/gui/image.h"
#include "engine/render/texture.h"
#include "framework/core/lua_manager.h"
#include "framework/toolkit/util_interface.h"
#include "script/module.h"
#include "script/state.h"

namespace kv {

namespace {

// Parameters taken as SceneObject* may be null, and the Util functions behind them test for that.
// Those taken as SceneObject& go to functions without such a test, so changing a reference into a
// pointer here needs a null check on the way. SetTextColor, SetTextRaycast and
// ResetSetNativeSizeImage have no counterpart in Util: they receive the widget itself and call it
// directly. SetTextColor therefore wants a Text, while SetTextGbColor wants the object that
// carries one.
void BindInterfaceOperations(script::State& state) {
    using namespace Util;
    using engine::SceneObject;
    // Scripts reach the functions by these strings, so the spelling, as in "LoadSmilitesData" or
    // "ChangeRawimageTexture", is part of the interface: a rename compiles here but breaks the
    // scripts that use the old name. CleanRenderTexture is entered twice on purpose, once for a
    // scene object and once for a texture, and the argument's type decides between them. The
    // lambdas also settle which C++ overload is meant, which the bare function name could not do.
    state.Global()
        .Sub("Util")
        .Function("WorldCameraPositionToUICameraPosition",
                  [](engine::Vector3 world) { return WorldCameraPositionToUICameraPosition(world); })
        .Doc("A world point seen by the scene camera, on the interface root's plane; 0, 0 without a camera.")
        .Function("WorldPosition2UIPosition", [](engine::Vector3 world) { return WorldPosition2UIPosition(world); })
        .Doc("A world point seen by the interface camera, on the interface root's plane.")
        .Function("ScreenPosition2UILocalPoint",
                  [](engine::RectTransform& rect) { return ScreenPosition2UILocalPoint(rect); })
        .Doc("The pointer's position in an element's rectangle.")
        .Function("GetUICamera", [] { return GetUICamera(); })
        .Doc("The interface camera, or nil.")
        .Function("GetScreen", [] { return GetScreen(); })
        .Doc("The interface root's size; 0, 0 without it.")
        .Function("GetRectTransformWorldCorners",
                  [](engine::RectTransform* rect) -> std::optional<std::vector<engine::Vector3>> {
                      // The fixed array is copied into a vector, the type this entry returns, in
                      // the order GetWorldCorners gave: always four points when there is an
                      // element.
                      auto corners = GetRectTransformWorldCorners(rect);
                      // Passes the absence on, so that scripts receive nil for a missing element
                      // and not an empty list.
                      if (!corners) return std::nullopt;
                      return std::vector<engine::Vector3>(corners->begin(), corners->end());
                  })
        .Doc("An element's four corners in the world, or nil.")
        .Function("SetImageColor", [](SceneObject& go, engine::Color color) { SetImageColor(go, color); })
        .Doc("Tints the object's image.")
        .Function("SetTextGbColor", [](SceneObject& go, engine::Color color) { SetTextGbColor(go, color); })
        .Doc("Colours the object's text.")
        .Function("SetTextColor", [](engine::Text& text, engine::Color color) { text.SetColor(color); })
        .Doc("Colours a text.")
        .Function("SetTextRaycast", [](engine::Text& text, bool raycast) { text.SetRaycastTarget(raycast); })
        .Doc("Whether a text takes pointer hits.")
        .Function("GetTextInChildren", [](SceneObject& go) { return GetTextInChildren(go); })
        .Doc("The first text of the object or below it, or nil.")
        .Function("SetGameObjectText",
                  [](SceneObject* go, script::VarArgs args) { SetGameObjectText(go, args.values); })
        .Doc(
            "Sets the object's text to its language key's text, with the arguments filled in; logs when it has no text "
            "or key.")
        .Function("GetGameObjectTextLangKey", [](SceneObject* go) { return GetGameObjectTextLangKey(go); })
        .Doc("The language key of the object's text, or nil.")
        .Function("SetGoAlpha", [](SceneObject& go, float alpha) { SetGoAlpha(go, alpha); })
        .Doc("Sets the alpha of every interface element of the object and below it.")
        .Function("ResetSetNativeSizeImage", [](engine::Image& image) { image.SetNativeSize(); })
        .Doc("Sizes an image to its sprite.")
        .Function("EnableLayoutGroup", [](SceneObject& go, bool enable) { EnableLayoutGroup(go, enable); })
        .Doc("Enables or disables the object's layout group.")
        .Function("SetLayoutElementPreferredWidth",
                  [](SceneObject& go, float width) { SetLayoutElementPreferredWidth(go, width); })
        .Doc("The preferred width of the object's layout element.")
        .Function("SetLayoutElementPreferredHeight",
                  [](SceneObject& go, float height) { SetLayoutElementPreferredHeight(go, height); })
        .Doc("The preferred height of the object's layout element.")
        .Function("EnableContentSizeFitter", [](SceneObject& go, bool enable) { EnableContentSizeFitter(go, enable); })
        .Doc("Enables or disables the object's content size fitter.")
        .Function("GetDropDownValue", [](SceneObject* go) { return GetDropDownValue(go); })
        .Doc("The chosen index of the object's drop-down.")
        .Function("AddDropDownOptions",
                  [](SceneObject* go, script::LuaTable options) { AddDropDownOptions(go, options); })
        .Doc("Appends the texts of a table as the drop-down's options.")
        .Function("SetUIMessageAnimationData",
                  [](SceneObject* go, int type, std::string text) { SetUIMessageAnimationData(go, type, text); })
        .Doc("Hands a kind and a text to the object's message animation.")
        .Function("FramesAction", [](script::LuaTable table) { FramesAction(table); })
        .Doc("Starts a sprite animation from a table of options.")
        .Function("RemoveFrameAction", [](SceneObject* go) { RemoveFrameAction(go); })
        .Doc("Stops the object's sprite animation.")
        .Function("LoadSmilitesData", [](script::LuaTable table) { LoadSmilitesData(table); })
        .Doc("Registers the emoticons that rich texts show for \"#\" and digits.")
        .Function("SetHudDisplay", [](bool display) { SetHudDisplay(display); })
        .Doc("Shows or hides the name plates' holder.")
        .Function("ChangeRawimageTexture",
                  [](SceneObject* go, engine::TexturePtr texture) { ChangeRawimageTexture(go, std::move(texture)); })
        .Doc("Shows a texture, a render texture among them, on the object's raw image; nothing without an object.")
        .Function("CleanRenderTexture", [](SceneObject* go) { CleanRenderTexture(go); })
        .Doc(
            "With a scene object: frees and takes off the main texture of its first renderer's material, or one below.")
        .Function("CleanRenderTexture", [](engine::TexturePtr texture) { CleanRenderTexture(texture); })
        .Doc("With a render texture: frees what it holds on the graphics device; drawing into it again makes it anew.");
}

}  // namespace

// Passes the function itself and does not call it, so no script table is touched here; the entries
// appear once ScriptBindings runs it with a state. "UtilInterface" names this group of bindings,
// while the scripts' table is called Util.
void RegisterInterfaceToolkitBindings() { ScriptBindings::Instance().Add("UtilInterface", BindInterfaceOperations); }

}  // namespace kv
