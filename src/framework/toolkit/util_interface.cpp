/*
 * Converts points between the world, the screen and interface rectangles, and changes widgets that
 * are looked up on a scene object at the time of the call. World points go through a camera to the
 * screen and then, in ScreenToRoot, into the rectangle of the interface root held by the current
 * AssetManager. No widget pointer is kept between calls. Frame animations and emoticon data go to
 * shared instances instead of a widget.
 */
#include "framework/toolkit/util_interface.h"

#include "assets/asset_manager.h"
#include "base/log.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/gui/canvas.h"
#include "engine/gui/canvas_renderer.h"
#include "engine/gui/dropdown.h"
#include "engine/gui/image.h"
#include "engine/gui/layout_element.h"
#include "engine/gui/layout_group.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "framework/core/format_args.h"
#include "framework/core/language_localization.h"
#include "framework/core/language_mgr.h"
#include "ui/frame_animation.h"
#include "ui/hud_part.h"
#include "ui/hud_text_entity.h"
#include "ui/smilies_loader.h"

namespace kv::Util {

namespace {

// Null without an asset manager, without a root, or when the root's place is no RectTransform; the
// callers turn that into a zero vector.
engine::RectTransform* InterfaceRoot() {
    auto* assets = AssetManager::Current();
    return assets ? dynamic_cast<engine::RectTransform*>(assets->FindPlace(InterfacePlace::Root)) : nullptr;
}

/// A screen point as a local point of the interface root, seen by the interface camera.
engine::Vector2 ScreenToRoot(engine::Vector3 screen) {
    engine::Vector2 local{0};
    if (auto* root = InterfaceRoot())
        engine::rect_utility::ScreenPointToLocalPointInRectangle(*root, {screen.x, screen.y}, local);
    // Stays 0, 0 without a root, which a caller cannot tell from a point that really lies at the
    // origin.
    return local;
}

}  // namespace

// Takes the scene camera, while WorldPosition2UIPosition takes the interface camera; the same
// world point generally gives different results, so the two are not interchangeable.
engine::Vector2 WorldCameraPositionToUICameraPosition(engine::Vector3 world) {
    auto* scene = SceneCamera();
    return scene ? ScreenToRoot(scene->WorldToScreenPoint(world)) : engine::Vector2(0);
}

engine::Vector2 WorldPosition2UIPosition(engine::Vector3 world) {
    auto* camera = InterfaceCamera();
    return camera ? ScreenToRoot(camera->WorldToScreenPoint(world)) : engine::Vector2(0);
}

engine::Vector2 ScreenPosition2UILocalPoint(engine::RectTransform& rect) {
    // The pointer is read at the time of the call, so the result holds for this moment only.
    const auto pointer = engine::Engine::Current().input().mousePosition();
    engine::Vector2 local{0};
    engine::rect_utility::ScreenPointToLocalPointInRectangle(rect, {pointer.x, pointer.y}, local);
    return local;
}

engine::Camera* GetUICamera() { return InterfaceCamera(); }

engine::Vector2 GetScreen() {
    auto* root = InterfaceRoot();
    return root ? root->sizeDelta() : engine::Vector2(0);
}

std::optional<std::array<engine::Vector3, 4>> GetRectTransformWorldCorners(engine::RectTransform* rect) {
    // An empty optional keeps a missing element apart from one whose corners all lie at zero.
    if (!rect) return std::nullopt;
    return rect->GetWorldCorners();
}

void SetImageColor(engine::SceneObject& go, engine::Color color) {
    if (auto* image = go.GetComponent<engine::Image>()) image->SetColor(color);
}

void SetTextGbColor(engine::SceneObject& go, engine::Color color) {
    if (auto* text = go.GetComponent<engine::Text>()) text->SetColor(color);
}

engine::Text* GetTextInChildren(engine::SceneObject& go) { return go.GetComponentInChildren<engine::Text>(); }

// The object needs both a Text and a LanguageLocalization. The key is read and not changed, so a
// later call with other arguments fills in the same sentence again.
void SetGameObjectText(engine::SceneObject* textGo, const script::ValueList& args) {
    if (!textGo) {
        log::Error("SetGameObjectText textGo为空！");
        return;
    }
    auto* text = textGo->GetComponent<engine::Text>();
    auto* language = textGo->GetComponent<LanguageLocalization>();
    // Both components are checked before anything is formatted, so on an error the shown text
    // stays as it was.
    if (!text || !language) {
        log::Error("SetGameObjectText textCom或langLocalCom为空！");
        return;
    }
    const auto values = FormatArgsOf(args);
    text->SetText(LanguageMgr::Get(language->strLanKey, values));
}

std::optional<std::string> GetGameObjectTextLangKey(engine::SceneObject* go) {
    auto* language = go ? go->GetComponent<LanguageLocalization>() : nullptr;
    return language ? std::optional<std::string>(language->strLanKey) : std::nullopt;
}

void SetGoAlpha(engine::SceneObject& go, float alpha) {
    // Passing true takes in inactive children as well, so parts that are shown later already have
    // this alpha. Each renderer gets the value as given, not multiplied by its earlier one.
    for (auto* renderer : go.GetComponentsInChildren<engine::CanvasRenderer>(true)) renderer->SetAlpha(alpha);
}

void EnableLayoutGroup(engine::SceneObject& go, bool enable) {
    if (auto* group = go.GetComponent<engine::LayoutGroup>()) group->SetEnabled(enable);
}

void SetLayoutElementPreferredWidth(engine::SceneObject& go, float width) {
    if (auto* element = go.GetComponent<engine::LayoutElement>()) element->SetPreferredWidth(width);
}

void SetLayoutElementPreferredHeight(engine::SceneObject& go, float height) {
    if (auto* element = go.GetComponent<engine::LayoutElement>()) element->SetPreferredHeight(height);
}

void EnableContentSizeFitter(engine::SceneObject& go, bool enable) {
    if (auto* fitter = go.GetComponent<engine::ContentSizeFitter>()) fitter->SetEnabled(enable);
}

int GetDropDownValue(engine::SceneObject* go) {
    auto* dropdown = go ? go->GetComponent<engine::Dropdown>() : nullptr;
    // -1 stands for a missing object or drop-down, since 0 is already the index of the first
    // option.
    return dropdown ? dropdown->value() : -1;
}

void AddDropDownOptions(engine::SceneObject* dropDownGo, const script::LuaTable& optionsTable) {
    if (!dropDownGo) {
        log::Error("Util.AddDropDownOptions: dropDownGo为空！");
        return;
    }
    auto* dropdown = dropDownGo->GetComponent<engine::Dropdown>();
    if (!dropdown) {
        log::Error("Util.AddDropDownOptions: dropDown为空！");
        return;
    }
    std::vector<std::string> texts;
    // Each entry is turned into text, so a table may mix numbers and strings. The list is
    // completed first and handed over in one call.
    for (const auto& value : optionsTable.ToList()) texts.push_back(value.ToString());
    dropdown->AddOptions(texts);
}

void SetUIMessageAnimationData(engine::SceneObject* go, int type, const std::string& text) {
    if (auto* toast = go ? go->GetComponent<UIMessageAnimation>() : nullptr) toast->SetData(type, text);
}

// Uses the same shared FrameAnimation as RemoveFrameAction; an animation started on another
// instance would not be found there.
void FramesAction(const script::LuaTable& table) { FrameAnimation::Action(table, FrameAnimation::Shared()); }

void RemoveFrameAction(engine::SceneObject* go) {
    if (go) FrameAnimation::Shared().removeFrame(*go);
}

void LoadSmilitesData(const script::LuaTable& table) { SmiliesLoader::Instance().SetSmiliesData(table); }

void SetHudDisplay(bool display) {
    auto* assets = AssetManager::Current();
    // Switches the whole holder object, and with it everything below it, instead of single name
    // plates.
    if (auto* holder = assets ? assets->FindPlace(InterfacePlace::HudText) : nullptr)
        holder->sceneObject().SetActive(display);
}

void ChangeRawimageTexture(engine::SceneObject* go, std::shared_ptr<engine::Texture> texture) {
    if (auto* raw = go ? go->GetComponent<engine::RawImage>() : nullptr) raw->SetTexture(std::move(texture));
}

void CleanRenderTexture(engine::SceneObject* renderGo) {
    // Passing true also finds a renderer on an inactive object, so a hidden view can be cleaned.
    auto* renderer = renderGo ? renderGo->GetComponentInChildren<engine::Renderer>(true) : nullptr;
    if (!renderer) return;
    // The material is the shared one, so taking off its texture shows on every renderer that uses
    // it.
    if (auto material = renderer->sharedMaterial(); material && material->mainTexture()) {
        // The release comes before the material lets go: afterwards mainTexture() would no longer
        // lead to the texture.
        CleanRenderTexture(material->mainTexture());
        material->SetMainTexture(nullptr);
    }
}

void CleanRenderTexture(const std::shared_ptr<engine::Texture>& texture) {
    // Others may still hold the texture, so it cannot be taken from them; its device memory is what it costs.
    if (texture) texture->gpu().Release();
}

}  // namespace kv::Util
