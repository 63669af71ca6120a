#include "engine/gui/image.h"
#include "engine/render/texture.h"
#include "framework/core/lua_manager.h"
#include "framework/toolkit/util_interface.h"
#include "script/module.h"
#include "script/state.h"

namespace kv {

namespace {

void BindInterfaceOperations(script::State& state) {
    using namespace Util;
    using engine::SceneObject;
    state.Global()
        .Sub("Util")
        .Function("WorldCameraPositionToUICameraPosition",
                  [](engine::Vector3 world) { return WorldCameraPositionToUICameraPosition(world); })
        .Function("WorldPosition2UIPosition", [](engine::Vector3 world) { return WorldPosition2UIPosition(world); })
        .Function("ScreenPosition2UILocalPoint",
                  [](engine::RectTransform& rect) { return ScreenPosition2UILocalPoint(rect); })
        .Function("GetUICamera", [] { return GetUICamera(); })
        .Function("GetScreen", [] { return GetScreen(); })
        .Function("GetRectTransformWorldCorners",
                  [](engine::RectTransform* rect) -> std::optional<std::vector<engine::Vector3>> {
                      auto corners = GetRectTransformWorldCorners(rect);
                      if (!corners) return std::nullopt;
                      return std::vector<engine::Vector3>(corners->begin(), corners->end());
                  })
        .Function("SetImageColor", [](SceneObject& go, engine::Color color) { SetImageColor(go, color); })
        .Function("SetTextGbColor", [](SceneObject& go, engine::Color color) { SetTextGbColor(go, color); })
        .Function("SetTextColor", [](engine::Text& text, engine::Color color) { text.SetColor(color); })
        .Function("SetTextRaycast", [](engine::Text& text, bool raycast) { text.SetRaycastTarget(raycast); })
        .Function("GetTextInChildren", [](SceneObject& go) { return GetTextInChildren(go); })
        .Function("SetGameObjectText",
                  [](SceneObject* go, script::VarArgs args) { SetGameObjectText(go, args.values); })
        .Function("GetGameObjectTextLangKey", [](SceneObject* go) { return GetGameObjectTextLangKey(go); })
        .Function("SetGoAlpha", [](SceneObject& go, float alpha) { SetGoAlpha(go, alpha); })
        .Function("ResetSetNativeSizeImage", [](engine::Image& image) { image.SetNativeSize(); })
        .Function("EnableLayoutGroup", [](SceneObject& go, bool enable) { EnableLayoutGroup(go, enable); })
        .Function("SetLayoutElementPreferredWidth",
                  [](SceneObject& go, float width) { SetLayoutElementPreferredWidth(go, width); })
        .Function("SetLayoutElementPreferredHeight",
                  [](SceneObject& go, float height) { SetLayoutElementPreferredHeight(go, height); })
        .Function("EnableContentSizeFitter", [](SceneObject& go, bool enable) { EnableContentSizeFitter(go, enable); })
        .Function("GetDropDownValue", [](SceneObject* go) { return GetDropDownValue(go); })
        .Function("AddDropDownOptions",
                  [](SceneObject* go, script::LuaTable options) { AddDropDownOptions(go, options); })
        .Function("SetUIMessageAnimationData",
                  [](SceneObject* go, int type, std::string text) { SetUIMessageAnimationData(go, type, text); })
        .Function("FramesAction", [](script::LuaTable table) { FramesAction(table); })
        .Function("RemoveFrameAction", [](SceneObject* go) { RemoveFrameAction(go); })
        .Function("LoadSmilitesData", [](script::LuaTable table) { LoadSmilitesData(table); })
        .Function("SetHudDisplay", [](bool display) { SetHudDisplay(display); })
        .Function("ChangeRawimageTexture",
                  [](SceneObject* go, engine::TexturePtr texture) { ChangeRawimageTexture(go, std::move(texture)); })
        .Function("CleanRenderTexture", [](SceneObject* go) { CleanRenderTexture(go); })
        .Function("CleanRenderTexture", [](engine::TexturePtr texture) { CleanRenderTexture(texture); });
}

}  // namespace

void RegisterInterfaceToolkitBindings() { ScriptBindings::Instance().Add("UtilInterface", BindInterfaceOperations); }

}  // namespace kv
