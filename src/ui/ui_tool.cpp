/*
 * Carries out what scripts ask of interface elements: greying, swapping sprites, measuring and
 * resizing content, and switching components. Grey materials and the two start-up steps live in
 * one UIToolState, held as a service of the current engine, and the functions share it through
 * State(). Sprite changes may finish later, so they hold the image by a Ref and test it again when
 * the atlas or bundle arrives. SetGrey and SetDefault work as a pair through the two material
 * maps. The layout helpers keep no state and measure afresh on each call.
 */
#include "ui/ui_tool.h"

#include "assets/interface_atlas.h"
#include "assets/resource_manager.h"
#include "base/error.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/animation/clip_player.h"
#include "engine/bundles/builtin_assets.h"
#include "engine/core/engine.h"
#include "engine/gui/canvas.h"
#include "engine/gui/event_system.h"
#include "engine/gui/sprite.h"
#include "engine/render/material.h"
#include "entities/parts/shader_tool.h"
#include "framework/core/util_log.h"
#include "ui/atlas_sprites.h"
#include "ui/ui_canvas_renderer_ctrl.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

/// The process-wide state of the toolkit.
struct UIToolState {
    // Shares its keys with dicOriMats. A grey copy bears the same name as its original, so the
    // name read from a greyed element finds the way back. Giving copies a name of their own would
    // break SetDefault.
    std::map<std::string, engine::AssetPtr, std::less<>> dicEtc1Mats;  // grey copies by material name
    std::map<std::string, engine::AssetPtr, std::less<>> dicOriMats;   // the materials they were made from
    engine::AssetPtr _matUIGrey;
    engine::AssetPtr _matRenderTexture;
    // Both steps come from SetCloseUpdatingSteps and may be empty.
    std::function<void()> closePanel;
    std::function<void()> markLuaInitOver;
};

UIToolState& State() { return engine::Engine::Current().Service<UIToolState>(); }

/// A material of the built-in resources, or null when they hold none of that name.
engine::AssetPtr BuiltinMaterial(std::string_view name) {
    return engine::LoadBuiltinAsset(name, engine::AssetKind::Material);
}

/// The image of go, else its text.
engine::Graphic* GraphicOf(engine::SceneObject& go) {
    // An object with both an image and a text has only its image treated. Null when it has
    // neither.
    if (auto* image = go.GetComponent<engine::Image>()) return image;
    return go.GetComponent<engine::Text>();
}

// An element without a material gets the empty name as its key, so it too can be greyed and
// restored.
std::string MaterialName(const engine::AssetPtr& material) { return material ? material->name() : std::string(); }

void ShowAtlasSprite(engine::Image& image, InterfaceAtlas& atlas, const std::string& name) {
    image.SetSprite(SpriteOf(atlas.GetSprite(name)));
    // Replaces whatever material the image had, so a sprite change also ends a grey state set by
    // SetGrey.
    image.SetMaterial(atlas.uiMaterial);
}
}  // namespace

namespace UITool {

engine::AssetPtr MatUIGrey() {
    auto& state = State();
    // Only a found material is kept; while the lookup gives null, each call tries again.
    if (!state._matUIGrey) state._matUIGrey = BuiltinMaterial("UIGrey");
    return state._matUIGrey;
}

engine::AssetPtr MatRenderTexture() {
    auto& state = State();
    if (!state._matRenderTexture) state._matRenderTexture = BuiltinMaterial("UIModelTexture");
    return state._matRenderTexture;
}

void SetGrey(engine::SceneObject* go) {
    if (!go) {
        log::Error("UITool.SetGrey go为空！");
        return;
    }
    auto* graphic = GraphicOf(*go);
    if (!graphic) {
        log::Error("UITool curImg为空！");
        return;
    }
    auto& state = State();
    const auto current = graphic->material();
    const std::string name = MaterialName(current);
    // One grey copy serves all elements whose material has this name. An element already grey also
    // ends here, since its copy bears the name too, and simply gets the same copy again.
    if (auto grey = state.dicEtc1Mats.find(name); grey != state.dicEtc1Mats.end()) {
        graphic->SetMaterial(grey->second);
        return;
    }
    // Stores null as well when the element had no material, so that SetDefault can put that state
    // back.
    state.dicOriMats.try_emplace(name, current);
    auto* original = dynamic_cast<engine::Material*>(current.get());
    const bool etc = original && original->shader() && original->shader()->name().find("ETC") != std::string::npos;
    auto greyShader = etc ? ShaderTool::UIGreyShader() : ShaderTool::UIGreyDefaultShader();
    // Copying keeps the original's other settings and changes only the shader. An element whose
    // material is absent, or not a Material, gets a fresh one built on the grey shader.
    std::shared_ptr<engine::Material> copy = original ? std::make_shared<engine::Material>(*original, name)
                                                      : std::make_shared<engine::Material>(greyShader, name);
    // When no grey shader is available, the copy keeps the shader of its original.
    if (greyShader) copy->SetShader(greyShader);
    state.dicEtc1Mats.emplace(name, copy);
    graphic->SetMaterial(copy);
}

void SetDefault(engine::SceneObject* go) {
    if (!go) {
        log::Error("错误！SetDefault传入参数go == null !");
        return;
    }
    auto* graphic = GraphicOf(*go);
    if (!graphic) {
        log::Error("错误！SetDefault, curImg == null !");
        return;
    }
    auto& saved = State().dicOriMats;
    // A material whose name was never greyed has no entry, and the element is left as it is.
    if (auto found = saved.find(MaterialName(graphic->material())); found != saved.end())
        graphic->SetMaterial(found->second);
}

void BatchSetGrey(engine::SceneObject& parentObj) {
    // Goes one level down only: the object itself and deeper descendants are not touched. A child
    // with neither image nor text is logged by SetGrey, and the loop goes on.
    for (auto* child : parentObj.transform().children()) SetGrey(&child->sceneObject());
}

void BatchSetDefaultColor(engine::SceneObject& parentObj) {
    for (auto* child : parentObj.transform().children()) SetDefault(&child->sceneObject());
}

// Counts material names, not elements: three images greyed from one material add one.
size_t GreyCopyCount() { return State().dicEtc1Mats.size(); }

void ChangeSpriteByName(const std::string& name, const std::string& bundleName, engine::Image& image) {
    engine::Ref<engine::Image> target = &image;
    WithAtlas(
        AtlasKey(bundleName),
        [target, name](InterfaceAtlas& atlas) {
            if (target) ShowAtlasSprite(*target, atlas, name);
        },
        ", spritename:" + name);
}

void ChangeSpriteWithSize(const std::string& bundlename, const std::string& assetname, engine::Image& image,
                          std::function<void()> callback) {
    engine::Ref<engine::Image> target = &image;
    WithAtlas(
        AtlasKey(bundlename),
        [target, assetname, callback = std::move(callback)](InterfaceAtlas& atlas) {
            // The image may have been destroyed while the atlas loaded; the callback is then
            // dropped too.
            if (!target) return;
            ShowAtlasSprite(*target, atlas, assetname);
            // Must follow the new sprite, whose size it takes.
            target->SetNativeSize();
            if (callback) callback();
        },
        ", spritename:" + assetname);
}

void CacheAtlas(const std::string& bundlename) {
    // The empty action is enough: the call is made for what WithAtlas does on the way to it.
    WithAtlas(bundlename, [](InterfaceAtlas&) {});
}

void LoadSingleSprite(const std::string& bundlename, const std::string& assetname, engine::Image& image,
                      std::function<void()> callback) {
    auto* manager = ResourceManager::Current();
    // Without a resource manager nothing is loaded and the callback is not called.
    if (!manager) return;
    engine::Ref<engine::Image> target = &image;
    manager->AsyncLoadAssetBundle(bundlename, [bundlename, assetname, target, callback = std::move(callback)](
                                                  engine::BundlePtr bundle, std::string_view) {
        if (!bundle) {
            Util::LogWarning("load ab error:" + bundlename);
            return;
        }
        // A missing sprite or a destroyed image skips only this block; the callback below still
        // runs, so a waiting script can go on.
        if (auto sprite = SpriteOf(bundle->LoadAsset(assetname)); sprite && target) {
            target->SetSprite(sprite);
            target->SetNativeSize();
        }
        if (callback) callback();
    });
}

void ChangeSpriteColor(engine::Graphic& image, engine::Color col) { image.SetColor(col); }

void ChangeImageColorAplah(engine::Graphic& image, float value) {
    auto color = image.color();
    color.a = value;
    image.SetColor(color);
}

void UICanvasRendererSetAlpha(engine::SceneObject* go, float alpha) {
    if (!go) return;
    // Values outside 0 to 1 are cut to that range, so 1.5 becomes 1. An object without the
    // controller is left alone.
    if (auto* ctrl = go->GetComponent<UICanvasRendererCtrl>()) ctrl->SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
}

namespace {

void CollectActiveRects(engine::Transform& at, std::vector<engine::RectTransform*>& found) {
    for (auto* child : at.children()) {
        // An inactive child hides its whole subtree from the measurement.
        if (!child->sceneObject().activeSelf()) continue;
        // A child that is no RectTransform is not listed itself, but its children are still
        // visited.
        if (auto* rect = dynamic_cast<engine::RectTransform*>(child)) found.push_back(rect);
        CollectActiveRects(*child, found);
    }
}

engine::Vector2 AnchoredOf(const engine::Transform* at) {
    auto* rect = dynamic_cast<const engine::RectTransform*>(at);
    return rect ? rect->anchoredPosition() : engine::Vector2(0);
}

}  // namespace

// Finds how far the active content reaches from the root, as the largest reach of a single item on
// each axis. An item anchored at y -50 with its pivot at the top, height 30 and scale 1 reaches
// 80; inside a group at y -100 it reaches 180. With nothing to measure the result is (0, 0).
engine::Vector2 GetAllChildrenWidthOrHeight(engine::SceneObject& root) {
    auto& top = root.transform();
    std::vector<engine::RectTransform*> items;
    if (auto* own = dynamic_cast<engine::RectTransform*>(&top)) items.push_back(own);
    CollectActiveRects(top, items);
    // The root counts only when it has no active rects below it; otherwise its own size would hide
    // that of its content.
    if (items.size() > 1 && items.front() == &top) items.erase(items.begin());
    float maxX = 0, maxY = 0;
    for (auto* item : items) {
        engine::Vector2 size = item->rect().size();
        // A text counts with the height its content needs, whatever its rectangle says.
        if (auto* label = item->sceneObject().GetComponent<engine::Text>()) size.y = label->preferredHeight();
        const engine::Vector3 turned = item->rotation() * engine::Vector3(size.x, size.y, 0);
        const float w = turned.x, h = turned.y;
        const auto pivot = item->pivot();
        // Only pivots of exactly 0 and 1 are told apart; anything between counts as the middle.
        // For a height of 30 the part below the pivot is 0, 30 or 15.
        const float below = pivot.y == 0 ? 0 : pivot.y == 1 ? h : h / 2;
        const float right = pivot.x == 0 ? w : pivot.x == 1 ? 0 : w / 2;
        engine::Vector2 offset = item->anchoredPosition();
        // Adds up the positions of the parents below the root, which brings nested items to one
        // common frame. When the root itself is the item, the walk goes on to the top of the
        // hierarchy.
        for (auto* up = item->parent(); up && (item == &top || up != &top); up = up->parent()) offset += AnchoredOf(up);
        maxY = std::max(maxY, std::abs(offset.y) + below * item->localScale().y);
        maxX = std::max(maxX, std::abs(offset.x) + right * item->localScale().x);
    }
    return {maxX, maxY};
}

void ResetScrollViewContentSize(engine::RectTransform& rectTran, bool isVertical) {
    const auto extent = GetAllChildrenWidthOrHeight(rectTran.sceneObject());
    const auto size = rectTran.sizeDelta();
    // Adds 10 units of room at the end and leaves the other axis alone: content reaching 80 down
    // gives a height delta of 90.
    rectTran.SetSizeDelta(isVertical ? engine::Vector2(size.x, extent.y + 10) : engine::Vector2(extent.x + 10, size.y));
}

// Fits the height only and keeps the top edge where it was. Resizing spreads the growth around the
// pivot, so the position is moved down to make up for it. Growing from 30 to 50 with the pivot at
// 0.5 adds 10 above it, and y drops by 10; with the pivot at 0 it drops by 20, at 1 not at all.
void SetTextPreferred(engine::Text& targetText) {
    auto* rect = targetText.rectTransform();
    if (!rect) return;
    const float before = rect->rect().height;
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, targetText.preferredHeight());
    const float grown = rect->rect().height - before;
    const float pivotY = rect->pivot().y;
    auto position = rect->localPosition();
    if (pivotY == 0)
        position.y -= grown;
    else if (pivotY != 1)
        position.y -= grown / 2;
    rect->SetLocalPosition(position);
}

float GetTextWidth(engine::Text& text, const std::string& content) {
    const auto settings = text.GetGenerationSettings(engine::Vector2(0));
    // Divides the scale back out: a generated width of 200 at a scale factor of 2 is 100 units.
    return text.cachedTextGenerator().GetPreferredWidth(content, settings) / settings.scaleFactor;
}

std::string SubString(const std::string& text, int len) {
    // Counts code points, not bytes, so a multi-byte character is not cut apart. With "abcdef", a
    // length of 4 gives "abcd..", while 6 or a negative length returns the text unchanged. The two
    // dots come on top of the length.
    if (len < 0 || static_cast<size_t>(len) >= text::CodePointCount(text)) return text;
    return text::SubstringByCodePoints(text, 0, static_cast<size_t>(len)) + "..";
}

void RemoveMultilateData(engine::Text& text) {
    for (auto* child : text.transform().children()) {
        auto* rect = dynamic_cast<engine::RectTransform*>(child);
        // The limit is strict: a child at exactly -15 stays active.
        if (rect && child->sceneObject().activeSelf() && rect->anchoredPosition().y < -15)
            child->sceneObject().SetActive(false);
    }
}

void PlayAnimation(engine::SceneObject& obj, const std::string& animationName) {
    auto* clips = obj.GetComponent<engine::ClipPlayer>();
    // The object's own player has priority over any below it.
    if (!clips) clips = obj.GetComponentInChildren<engine::ClipPlayer>(true);
    if (!clips) throw Error("{} has no clip player", obj.name());  // the binding names the member
    clips->Play(animationName);
}

void SetAllCanvasState(engine::SceneObject* go, bool state) {
    if (!go || go->IsDestroying()) return;
    for (auto* canvas : go->GetComponentsInChildren<engine::Canvas>(true)) canvas->SetEnabled(state);
}

void AddCanvasAndGraphicRaycaster(engine::SceneObject& go) {
    // An existing canvas ends the call at once, so repeated calls add nothing.
    if (go.GetComponent<engine::Canvas>()) return;
    go.AddComponent<engine::Canvas>();
    if (!go.GetComponent<engine::GraphicRaycaster>()) go.AddComponent<engine::GraphicRaycaster>();
}

void DestroyComponentsNamed(engine::SceneObject* go, std::initializer_list<std::string_view> typeNames) {
    if (!go || go->IsDestroying()) return;
    auto& types = engine::Engine::Current().Service<engine::ComponentTypes>();
    for (auto* component : go->GetComponentsInChildren<engine::Component>(true)) {
        const auto* type = types.Of(*component);
        // The whole name must match, and a component whose type is not registered is passed over.
        if (type && std::ranges::find(typeNames, std::string_view(type->name)) != typeNames.end()) component->Destroy();
    }
}

void SetCloseUpdatingSteps(std::function<void()> closePanel, std::function<void()> markLuaInitOver) {
    State().closePanel = std::move(closePanel);
    State().markLuaInitOver = std::move(markLuaInitOver);
}

void CloseUpdatingUI() {
    // Each step is optional and is skipped when it is not there. The panel closes before the
    // temporary cache is emptied, and the scripts' set-up is marked as over last. The steps stay
    // stored, so another call runs them again.
    auto& state = State();
    if (state.closePanel) state.closePanel();
    if (auto* manager = ResourceManager::Current()) manager->CleanTmpCacheData();
    if (state.markLuaInitOver) state.markLuaInitOver();
}

}  // namespace UITool

}  // namespace kv
