#pragma once

#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/gui/graphic.h"
#include "engine/gui/image.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace kv {

/// What the scripts do to interface elements beyond the widgets' own members: grey and normal rendering, sprite
/// swaps from the interface atlases, colours and alpha, sizing of scroll contents and texts, text measurement, a
/// few component operations, and the end of the start-up phase. It keeps only two material caches, keyed by
/// material name, and two lazily loaded materials.
namespace UITool {

/// The grey interface material, loaded once (null while it cannot be had).
engine::AssetPtr MatUIGrey();
/// The material of raw images that show a model rendered into a texture.
engine::AssetPtr MatRenderTexture();

void SetGrey(engine::SceneObject* go);
void SetDefault(engine::SceneObject* go);
void BatchSetGrey(engine::SceneObject& parentObj);
void BatchSetDefaultColor(engine::SceneObject& parentObj);

/// Shows the atlas sprite of that name on the image, with the atlas material; at once when the atlas is
/// registered, else once its bundle has loaded.
void ChangeSpriteByName(const std::string& name, const std::string& bundleName, engine::Image& image);
/// The same, then sizes the image to the sprite and calls back.
void ChangeSpriteWithSize(const std::string& bundlename, const std::string& assetname, engine::Image& image,
                          std::function<void()> callback = {});
/// Registers the atlas of a bundle under the name exactly as given.
void CacheAtlas(const std::string& bundlename);
/// Loads a sprite asset (not an atlas entry) of a bundle into the image, at its native size, and calls back.
void LoadSingleSprite(const std::string& bundlename, const std::string& assetname, engine::Image& image,
                      std::function<void()> callback = {});

void ChangeSpriteColor(engine::Graphic& image, engine::Color col);
void ChangeImageColorAplah(engine::Graphic& image, float value);
void UICanvasRendererSetAlpha(engine::SceneObject* go, float alpha);

/// The width and height the content under root spans.
engine::Vector2 GetAllChildrenWidthOrHeight(engine::SceneObject& root);
void ResetScrollViewContentSize(engine::RectTransform& rectTran, bool isVertical);
void SetTextPreferred(engine::Text& targetText);
float GetTextWidth(engine::Text& text, const std::string& content);
/// The first len characters and "..", when the text is longer; characters count code points.
std::string SubString(const std::string& text, int len);
void RemoveMultilateData(engine::Text& text);

/// Plays the named clip on obj's clip player, or on the first one below it; raises kv::Error when there is none.
void PlayAnimation(engine::SceneObject& obj, const std::string& animationName);
void SetAllCanvasState(engine::SceneObject* go, bool state);
void AddCanvasAndGraphicRaycaster(engine::SceneObject& go);
/// Destroys every component of these registered type names on go and below it, inactive ones included.
void DestroyComponentsNamed(engine::SceneObject* go, std::initializer_list<std::string_view> typeNames);
/// Ends the start-up phase: closes the update panel, empties the temporary bundle cache and marks the scripts'
/// set-up as over. The boot panels and the game manager hand in their parts of it.
void CloseUpdatingUI();
void SetCloseUpdatingSteps(std::function<void()> closePanel, std::function<void()> markLuaInitOver);

/// The number of grey copies made so far.
size_t GreyCopyCount();

}  // namespace UITool

}  // namespace kv
