/*
 * Places emoticon images and link buttons as children of a rich text and passes clicks on the
 * links to the scripts. SetSmiliesData fills the registry and starts the loads that bring the two
 * templates; without its template, a piece of markup gets no object. generateSmilies takes a
 * reused or cloned child, names and places it, and stores it in the data's m_obj. Link buttons are
 * also bound to their text and link id in m_dicLinkText, guarded by m_objlock and looked up at the
 * click. cleanChildList hides the children and drops their bindings, ready for the next layout.
 */
#include "ui/smilies_loader.h"

#include "assets/interface_atlas.h"
#include "assets/resource_manager.h"
#include "base/text.h"
#include "engine/bundles/template_asset.h"
#include "engine/core/clone.h"
#include "engine/core/engine.h"
#include "engine/gui/button.h"
#include "engine/gui/image.h"
#include "engine/gui/rect_transform.h"
#include "framework/core/util_script.h"
#include "script/lua_handles.h"
#include "script/value.h"
#include "ui/atlas_sprites.h"
#include "ui/frame_animation.h"
#include "ui/rich_text.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

constexpr std::string_view kChatBundle = "ui/chat";
// A link that wraps over more lines than this gets buttons on its first lines only.
constexpr int kMostLinkLines = 5;

// Null when the object has some other kind of transform; callers then skip the placing.
engine::RectTransform* RectOf(engine::SceneObject& object) {
    return dynamic_cast<engine::RectTransform*>(&object.transform());
}

std::string TextOf(const script::Value& value) { return value.ToString(); }

}  // namespace

engine::SceneObject& ReuseOrClone(engine::SceneObject& parent, const engine::SceneObject& original,
                                  std::string_view prefix) {
    for (auto* child : parent.transform().children()) {
        auto& object = child->sceneObject();
        // Callers append an id to the prefix, so a child that served one id still matches for
        // another. A child being destroyed is passed over, as it would vanish under its new user.
        if (!object.activeSelf() && !object.IsDestroying() && object.name().starts_with(prefix)) {
            object.SetActive(true);
            return object;
        }
    }
    // The copy is not given the prefix here. The caller must name it, or later calls and
    // DeactivateChildren would not find it.
    auto& copy = engine::Instantiate(original, &parent.transform());
    copy.SetActive(true);
    return copy;
}

void DeactivateChildren(engine::SceneObject& parent, std::string_view prefix) {
    for (auto* child : parent.transform().children())
        if (child->sceneObject().name().starts_with(prefix)) child->sceneObject().SetActive(false);
}

SmiliesLoader& SmiliesLoader::Instance() { return engine::Engine::Current().Service<SmiliesLoader>(); }

void SmiliesLoader::SetTemplates(engine::SceneObject* image, engine::SceneObject* button) {
    m_imageTemplate = image;
    m_buttonTemplate = button;
}

void SmiliesLoader::SetSmiliesData(const script::LuaTable& data) {
    // A table of any other length changes neither the path nor the registry, but the loads below
    // still run if an earlier call set a path.
    if (data.Length() == 2) {
        m_strSmiliesAbPath = TextOf(data.At(1));
        const auto list = data.At(2);
        if (auto* entries = list.Get<script::LuaTable>()) {
            entries->ForEach([this](const script::Value&, const script::Value& value) {
                auto* entry = value.Get<script::LuaTable>();
                if (!entry) return;
                const auto key = entry->Get("key"), sprite = entry->Get("sprite"), ab = entry->Get("ab");
                if (key.IsNil() || sprite.IsNil() || ab.IsNil()) return;
                // A sprite field of "a|b" becomes two frames and is animated, while "a" becomes
                // one still image. Entries lacking any of the three fields were skipped above.
                Register(TextOf(key), {TextOf(ab), text::Split(TextOf(sprite), '|')});
            });
        }
    }
    auto* manager = ResourceManager::Current();
    if (m_strSmiliesAbPath.empty() || !manager) return;
    manager->AsyncLoadAssetBundle(m_strSmiliesAbPath);
    manager->AsyncLoadAssetBundle(kChatBundle, [](engine::BundlePtr bundle, std::string_view) {
        if (!bundle) return;
        // The templates hang under an inactive holder that outlives scene changes, so they stay
        // hidden yet remain there to be cloned.
        auto& holder = engine::SceneObject::Create("_ChatTemplates");
        holder.SetActive(false);
        holder.DontDestroyOnLoad();
        auto make = [&](std::string_view name) -> engine::SceneObject* {
            auto asset = bundle->LoadAsset<engine::TemplateAsset>(name);
            // An asset missing from the bundle gives a null template, which turns off only its own
            // kind of object.
            return asset ? &asset->Instantiate(&holder.transform()) : nullptr;
        };
        auto* image = make("smilies_item");
        auto* button = make("button_link");
        Instance().SetTemplates(image, button);
    });
}

void SmiliesLoader::generateSmilies(RichText& richtext, SmiliesData& data, engine::Vector2 posStart,
                                    engine::Vector2 posEnd, engine::Vector2 anchorPivot, float chatHeight,
                                    float maxwidth) {
    // Type 1 is a link and type 0 an emoticon; any other type leaves the data untouched.
    if (data.type == 1)
        loadLinkSprite(richtext, data, posStart, posEnd, anchorPivot, chatHeight, maxwidth);
    else if (data.type == 0)
        loadSmiliesSprite(richtext, data, posStart, anchorPivot);
}

void SmiliesLoader::loadSmiliesSprite(RichText& richtext, SmiliesData& data, engine::Vector2 pos,
                                      engine::Vector2 anchor) {
    auto found = m_dicSmilies.find(data.m_strId);
    if (!m_imageTemplate || found == m_dicSmilies.end()) return;
    const SmiliesInfo& info = found->second;
    auto& obj = ReuseOrClone(richtext.sceneObject(), *m_imageTemplate, "face_");
    obj.SetName("face_" + data.m_strId);
    data.m_obj = &obj;
    auto* rect = RectOf(obj);
    if (!rect) return;
    rect->SetAnchors(anchor, anchor);
    // With the pivot at the top left corner, the anchored position is where that corner goes.
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition({pos.x, pos.y + 4.5f});
    // The square is one and a half times the font size: 30 units for a font of 20.
    const float side = static_cast<float>(richtext.fontSize()) * 1.5f;
    rect->SetSizeDelta({side, side});
    if (info.sprites.size() == 1) {
        // A reused child may still be running the frames of its previous emoticon, which would
        // replace the still sprite set below.
        FrameAnimation::Shared().removeFrame(obj);
        rect->SetAnchoredPosition({pos.x + 4, pos.y + 4.5f});
        changeSprite(info.abpath, info.sprites.front(), obj);
    } else {
        // The frame list is passed by address. Map entries do not move and Register does not
        // replace one, so the address stays good as the registry grows.
        FrameAnimation::ActionByData(&obj, info.abpath, &info.sprites, FrameAnimation::Shared(),
                                     FrameAnimation::kDefaultSpace);
    }
}

void SmiliesLoader::changeSprite(const std::string& abname, const std::string& assetname,
                                 engine::SceneObject& imageObject) {
    engine::Ref<engine::Image> image = imageObject.GetComponent<engine::Image>();
    if (!image) return;
    WithAtlas(
        AtlasKey(abname),
        [image, assetname](InterfaceAtlas& atlas) {
            auto sprite = SpriteOf(atlas.GetSprite(assetname));
            // The image is tested again because it may have been destroyed before the atlas was
            // delivered.
            if (!image || !sprite) return;
            if (auto* rect = image->rectTransform()) {
                const float w = rect->sizeDelta().x;
                const auto size = sprite->rect().size();
                // The width is kept and the height follows the sprite's proportions: a width of 30
                // with a 60 by 40 sprite gives a height of 20.
                if (size.x > 0 && size.y > 0) rect->SetSizeDelta({w, w / (size.x / size.y)});
            }
            image->SetSprite(sprite);
            image->SetMaterial(atlas.uiMaterial);
        },
        ", spritename:" + assetname);
}

void SmiliesLoader::loadLinkSprite(RichText& richtext, SmiliesData& data, engine::Vector2 start, engine::Vector2 end,
                                   engine::Vector2 anchor, float fontHeight, float maxWidth) {
    // The height is a divisor below, so values under 1, zero included, are turned away here.
    if (!m_buttonTemplate || fontHeight < 1) return;
    const float dy = start.y - end.y;
    float extra = 0;
    if (dy > 0) {
        // Fits the line pitch to the real drop from first to last line. With a height of 20 and a
        // drop of 50, lines is 2, extra is 25 - 20 = 5 and the pitch is 25, so buttons go at 0,
        // -25 and -50 below the start.
        const float lines = std::max(1.0f, std::trunc(dy / fontHeight));
        extra = std::trunc(dy / lines) - fontHeight;
    }
    const float pitch = fontHeight + extra;
    start.x += getXOffsetValue(anchor);
    // Start and end share a line, so one button is enough.
    if (start.y <= end.y) {
        auto& button = createLinkObj(richtext, start, end, anchor, fontHeight, maxWidth);
        button.SetName(button.name() + data.m_strId);
        data.m_obj = &button;
        addLinkTextBind(button, richtext, data.m_strLinkid);
        return;
    }
    for (int k = 1; k <= kMostLinkLines; ++k) {
        const float lineY = start.y - static_cast<float>(k - 1) * pitch;
        const float endX = lineY == std::trunc(end.y) ? end.x : maxWidth;
        // y falls from line to line, so this is the last line once the next one would lie below
        // the link's end.
        const bool lastLine = lineY - pitch < end.y;
        // Each button sits on its own line; the last on the line where the link ends.
        const float buttonY = lastLine ? end.y : lineY;
        auto& button =
            createLinkObj(richtext, {k == 1 ? start.x : 0, lineY}, {endX, buttonY}, anchor, fontHeight, maxWidth);
        button.SetName(button.name() + data.m_strId + "_" + std::to_string(k));
        // Overwritten on each pass, so it ends up holding the last button.
        data.m_obj = &button;
        addLinkTextBind(button, richtext, data.m_strLinkid);
        if (lastLine) break;
    }
}

float SmiliesLoader::getXOffsetValue(engine::Vector2 anchor_pivot) {
    // Exact comparison works because 0, 0.5 and 1 have exact float values; any other anchor gets
    // no shift.
    if (anchor_pivot.x == 0) return 5;
    if (anchor_pivot.x == 0.5f) return 2.5f;
    if (anchor_pivot.x == 1) return -5;
    return 0;
}

engine::SceneObject& SmiliesLoader::createLinkObj(RichText& richtext, engine::Vector2 start, engine::Vector2 end,
                                                  engine::Vector2 anchor, float fontHeight, float maxWidth) {
    auto& button = ReuseOrClone(richtext.sceneObject(), *m_buttonTemplate, "link_");
    // A reused button still carries its old id, and the callers append to the name, so it is cut
    // back to the bare prefix first.
    button.SetName("link_");
    if (auto* rect = RectOf(button)) {
        rect->SetAnchors(anchor, anchor);
        rect->SetPivot({0, 1});
        float w = 100;
        // Normally the width is the span, so 40 to 120 gives 80. When the end is not right of the
        // start, the button runs to the text's right edge, measured from the anchor: centred in a
        // width of 300, a start of -20 gives 150 + 20 = 170.
        if (end.x > start.x)
            w = end.x - start.x;
        else if (anchor.x == 0)
            w = maxWidth - start.x;
        else if (anchor.x == 0.5f)
            w = maxWidth * 0.5f - start.x;
        else if (anchor.x == 1)
            w = std::abs(start.x);
        rect->SetSizeDelta({w - 5, fontHeight + 5});
        // The height comes from end.y, not start.y, so callers pass the line of the button there.
        rect->SetAnchoredPosition({start.x, end.y});
    }
    return button;
}

void SmiliesLoader::addLinkTextBind(engine::SceneObject& button, RichText& richtext, const std::string& linkId) {
    {
        std::lock_guard lock(m_objlock);
        // A reused button may still have an entry; overwriting it keeps one binding per button.
        auto found = std::ranges::find_if(m_dicLinkText, [&](auto& entry) { return entry.first.get() == &button; });
        LinkData data{&richtext.sceneObject(), linkId};
        if (found != m_dicLinkText.end())
            found->second = data;
        else
            m_dicLinkText.emplace_back(&button, data);
    }
    auto* clickable = button.GetComponent<engine::Button>();
    if (!clickable) return;
    // A reused button keeps its earlier listener, and a second one would call the script twice per
    // click.
    clickable->onClick().RemoveAllListeners();
    engine::Ref<engine::SceneObject> self = &button;
    clickable->onClick().AddListener([this, self] {
        std::optional<LinkData> binding;
        {
            // The binding is copied under the lock and the script called after it is released: a
            // script that led back to cleanChildList would otherwise block on this non-recursive
            // mutex.
            std::lock_guard lock(m_objlock);
            auto found = std::ranges::find_if(m_dicLinkText, [&](auto& entry) { return entry.first == self; });
            if (found != m_dicLinkText.end()) binding = found->second;
        }
        if (binding)
            Util::CallMethodV2With("CtrlManager.LinkTextClick", script::Value(binding->richtext),
                                   script::Value(binding->m_strLinkid));
    });
}

void SmiliesLoader::cleanChildList(engine::SceneObject& obj, const SmiliesList& lstSmilites) {
    DeactivateChildren(obj, "link_");
    DeactivateChildren(obj, "face_");
    std::lock_guard lock(m_objlock);
    for (auto& entry : lstSmilites) {
        // Only links have bindings, so emoticons and links that never got a button are skipped.
        if (entry->type != 1 || !entry->m_obj) continue;
        std::erase_if(m_dicLinkText, [&](auto& binding) {
            return binding.first == entry->m_obj || (entry->m_objnext && binding.first == entry->m_objnext);
        });
    }
    // A wrapped link's earlier buttons are the text's too, and buttons destroyed with their text leave nothing.
    const engine::Ref<engine::SceneObject> text = &obj;
    std::erase_if(m_dicLinkText, [&](auto& binding) { return !binding.first || binding.second.richtext == text; });
}

size_t SmiliesLoader::linkBindingCount() {
    std::lock_guard lock(m_objlock);
    return m_dicLinkText.size();
}

}  // namespace kv
