/*
 * Keeps a list of animations and swaps the sprite on each image as the frame count advances. A
 * request goes from Action through ActionByData to addFrame, which finds or makes the entry and
 * hands it to LoadFrames; the atlas callback fills in the sprites, and only then does
 * updateFrameData show them. removeFrame merely marks entries, and a later step takes them off the
 * list, so stopping relies on updateFrameData still being called.
 */
#include "ui/frame_animation.h"

#include "assets/interface_atlas.h"
#include "base/error.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "script/lua_handles.h"
#include "script/value.h"
#include "ui/atlas_sprites.h"

#include <algorithm>
#include <exception>

namespace kv {

namespace {

void SetAlpha(engine::Image& image, float alpha) {
    auto color = image.color();
    color.a = alpha;
    image.SetColor(color);
}

// Nil gives 8, text such as "12" is parsed to 12, and anything else goes through ToInt64. The
// lower bound of 1 is applied later, in addFrame.
int SpaceOf(const script::Value& value) {
    if (value.IsNil()) return FrameAnimation::kDefaultSpace;
    if (auto* text = value.Get<std::string>()) {
        auto parsed = text::ParseInt(*text);
        if (!parsed) throw Error("UpdateSpace \"{}\" is not an integer", *text);
        return static_cast<int>(*parsed);
    }
    return static_cast<int>(value.ToInt64());
}

}  // namespace

FrameAnimation& FrameAnimation::Shared() { return engine::Engine::Current().Service<FrameAnimation>(); }

void FrameAnimation::Action(const script::LuaTable& luatable, FrameAnimation& frameAni) {
    const int space = SpaceOf(luatable.Get("UpdateSpace"));
    const auto abname = luatable.Get("abname");
    const std::string bundle = abname.IsNil() ? std::string() : abname.ToString();
    // Optional, to keep a missing list apart from an empty one: without a table ActionByData
    // receives null and starts nothing.
    std::optional<std::vector<std::string>> sprites;
    const auto spriteList = luatable.Get("sprites");
    if (auto* list = spriteList.Get<script::LuaTable>()) {
        sprites.emplace();
        for (size_t i = 1; i <= list->Length(); ++i) sprites->push_back(list->At(static_cast<int64_t>(i)).ToString());
    }
    engine::SceneObject* object = nullptr;
    const auto handle = luatable.Get("handleobj");
    if (auto* ref = handle.Get<script::ObjectRef>()) object = dynamic_cast<engine::SceneObject*>(ref->get());
    ActionByData(object, bundle, sprites ? &*sprites : nullptr, frameAni, space);
}

void FrameAnimation::ActionByData(engine::SceneObject* imageObj, const std::string& abname,
                                  const std::vector<std::string>* sprites, FrameAnimation& frameAni, int updateSpace) {
    if (imageObj && !abname.empty() && sprites) frameAni.addFrame(*imageObj, abname, *sprites, updateSpace);
}

void FrameAnimation::addFrame(engine::SceneObject& imageObj, const std::string& abname,
                              const std::vector<std::string>& sprites, int updateSpace) {
    std::shared_ptr<FrameData> entry;
    {
        std::lock_guard lock(m_objLock);
        for (auto& existing : m_lstFrame)
            if (existing->m_bLive && existing->m_object.get() == &imageObj) {
                entry = existing;
                break;
            }
        if (entry) {
            // Only a loaded entry with the same names in the same order and no null sprite is left
            // alone; a request repeated during loading, or after a sprite was not found, loads
            // again.
            const bool same = entry->m_LoadDone && entry->m_names == sprites &&
                              std::ranges::none_of(entry->m_arraySprites, [](auto& s) { return !s; });
            if (same) return;
        } else {
            entry = std::make_shared<FrameData>();
            // At least 1, because updateFrameData takes the frame count modulo this number and
            // zero would be a division by zero.
            entry->m_iUpdateSpace = std::max(1, updateSpace);
            entry->m_object = &imageObj;
            m_lstFrame.push_back(entry);
        }
    }
    try {
        // Cleared first, so that no step plays the old sprites while the reload is pending.
        entry->m_LoadDone = false;
        // An object without an Image leaves this null, and a later step drops the entry.
        entry->m_sprite = imageObj.GetComponent<engine::Image>();
        entry->m_names = sprites;
        entry->isreset = true;  // hidden now, so shown again with its first frame after a reload too
        if (entry->m_sprite) SetAlpha(*entry->m_sprite, 0);
        LoadFrames(entry, abname);
    } catch (const std::exception& failure) {
        log::Error("ex :{}", failure.what());
    }
}

void FrameAnimation::LoadFrames(const std::shared_ptr<FrameData>& entry, const std::string& abname) {
    std::weak_ptr<FrameData> weak = entry;
    const auto names = entry->m_names;
    WithAtlas(AtlasKey(abname), [weak, names](InterfaceAtlas& atlas) {
        auto entry = weak.lock();
        if (!entry || entry->m_names != names) return;  // forgotten, or reloaded with other names meanwhile
        entry->m_arraySprites.clear();
        for (auto& name : names) entry->m_arraySprites.push_back(SpriteOf(atlas.GetSprite(name)));
        if (entry->m_sprite) entry->m_sprite->SetMaterial(atlas.uiMaterial);
        entry->m_iCurFrameIndex = 0;
        entry->m_LoadDone = true;
        entry->m_bLive = true;
    });
}

void FrameAnimation::removeFrame(const engine::SceneObject& imageObj) {
    std::lock_guard lock(m_objLock);
    for (auto& entry : m_lstFrame)
        if (entry->m_object.get() == &imageObj) entry->m_bLive = false;
}

bool FrameAnimation::Finished(const FrameData& entry) { return !entry.m_bLive || !entry.m_sprite || !entry.m_object; }

void FrameAnimation::updateFrameData() {
    tmpRemoveLst.clear();
    const int64_t frame = engine::Engine::Current().time().frameCount();
    for (size_t i = 0; i < m_lstFrame.size(); ++i) {
        auto& entry = *m_lstFrame[i];
        // An entry whose image is gone goes even when its frames never arrived.
        if (!entry.m_LoadDone) {
            if (!entry.m_sprite || !entry.m_object) tmpRemoveLst.push_back(m_lstFrame[i]);
            continue;
        }
        // With a spacing of 8 the entry is stepped at frame counts 8, 16 and 24; a stopped one
        // also waits for such a frame before it is dropped.
        if (frame % entry.m_iUpdateSpace != 0) continue;
        if (Finished(entry)) {
            // An animation stopped before its first step still has alpha 0, so the image is made
            // visible again on the way out.
            if (entry.m_sprite) SetAlpha(*entry.m_sprite, 1);
            tmpRemoveLst.push_back(m_lstFrame[i]);
            continue;
        }
        if (!entry.m_object->activeSelf()) continue;
        const int count = static_cast<int>(entry.m_arraySprites.size());
        if (count == 0) continue;
        entry.m_sprite->SetSprite(entry.m_arraySprites[static_cast<size_t>(entry.m_iCurFrameIndex % count)]);
        // Alpha comes back after SetSprite, so the image does not reappear with its earlier
        // sprite.
        if (entry.isreset) {
            SetAlpha(*entry.m_sprite, 1);
            entry.isreset = false;
        }
        // Wraps round: with three sprites the index runs 0, 1, 2, 0.
        entry.m_iCurFrameIndex = (entry.m_iCurFrameIndex + 1) % count;
    }
    // Entries are collected in the loop and erased after it, so its indexes stay valid.
    if (tmpRemoveLst.empty()) return;
    std::lock_guard lock(m_objLock);
    std::erase_if(m_lstFrame,
                  [this](auto& entry) { return std::ranges::find(tmpRemoveLst, entry) != tmpRemoveLst.end(); });
}

void FrameAnimation::destroyData() {
    std::lock_guard lock(m_objLock);
    m_lstFrame.clear();
}

}  // namespace kv
