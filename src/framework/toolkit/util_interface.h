#pragma once

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/gui/graphic.h"
#include "engine/gui/image.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "script/lua_handles.h"
#include "script/value.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// The interface operations of the toolkit: coordinates between the world, the screen and the interface, colours
/// and texts, layout switches, drop-down lists, message and frame animations, emoticon data and the HUD holder.
/// Nearly all find a widget on the object given and forward to it; absent objects or widgets do nothing unless
/// said otherwise.
namespace kv::Util {

engine::Vector2 WorldCameraPositionToUICameraPosition(engine::Vector3 world);
engine::Vector2 WorldPosition2UIPosition(engine::Vector3 world);
engine::Vector2 ScreenPosition2UILocalPoint(engine::RectTransform& rect);
engine::Camera* GetUICamera();
engine::Vector2 GetScreen();
std::optional<std::array<engine::Vector3, 4>> GetRectTransformWorldCorners(engine::RectTransform* rect);

void SetImageColor(engine::SceneObject& go, engine::Color color);
void SetTextGbColor(engine::SceneObject& go, engine::Color color);
engine::Text* GetTextInChildren(engine::SceneObject& go);
void SetGameObjectText(engine::SceneObject* textGo, const script::ValueList& args);
std::optional<std::string> GetGameObjectTextLangKey(engine::SceneObject* go);
void SetGoAlpha(engine::SceneObject& go, float alpha);

void EnableLayoutGroup(engine::SceneObject& go, bool enable);
void SetLayoutElementPreferredWidth(engine::SceneObject& go, float width);
void SetLayoutElementPreferredHeight(engine::SceneObject& go, float height);
void EnableContentSizeFitter(engine::SceneObject& go, bool enable);
int GetDropDownValue(engine::SceneObject* go);
void AddDropDownOptions(engine::SceneObject* dropDownGo, const script::LuaTable& optionsTable);

void SetUIMessageAnimationData(engine::SceneObject* go, int type, const std::string& text);
void FramesAction(const script::LuaTable& table);
void RemoveFrameAction(engine::SceneObject* go);
void LoadSmilitesData(const script::LuaTable& table);
void SetHudDisplay(bool display);
/// Shows the texture (a render texture, mostly) in go's raw image, when it has one.
void ChangeRawimageTexture(engine::SceneObject* go, std::shared_ptr<engine::Texture> texture);
/// Destroys the main texture of the shared material of the first renderer of renderGo or below it.
void CleanRenderTexture(engine::SceneObject* renderGo);
/// Destroys the texture: what it holds on the graphics device is freed (made again should it be drawn later).
void CleanRenderTexture(const std::shared_ptr<engine::Texture>& texture);

}  // namespace kv::Util

namespace kv {
/// Adds the interface operations to the scripts' `Util`.
void RegisterInterfaceToolkitBindings();
}  // namespace kv
