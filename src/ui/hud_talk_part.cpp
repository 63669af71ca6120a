/*
 * Puts a timed speech bubble over an entity when a script message asks for one. OnMessage checks
 * the message and passes text and time to setTalkConent, which starts a load; the load's callback
 * hands the finished object to OnBubbleLoaded, which lays it out through initTalkContent. From
 * then on OnLateUpdate counts the time down and places the bubble again from the target's world
 * position. A null _go means that no bubble is up, and the countdown stands still until one
 * arrives. The callback reaches the part through the shared cell m_self, so it may run after the
 * part is gone.
 */
#include "ui/hud_talk_part.h"

#include "assets/asset_manager.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/animation/clip_player.h"
#include "engine/core/engine.h"
#include "engine/gui/text.h"
#include "entities/entity_message_name.h"
#include "entities/mono_entity.h"
#include "script/value.h"
#include "ui/hud_part.h"
#include "ui/hud_text_entity.h"

#include <algorithm>

namespace kv {

namespace {

template <class T>
T* OwnOrFirstBelow(engine::SceneObject& object) {
    if (auto* own = object.GetComponent<T>()) return own;
    return object.GetComponentInChildren<T>(true);
}

/// The number in a value's text form; raises kv::Error when it is none.
float NumberOf(const script::Value& value, std::string_view field) {
    // Going through the text form lets a script send either a number or a string that reads as
    // one.
    const std::string text = value.ToString();
    auto number = text::ParseNumber(text);
    if (!number) throw Error("ENTITY_SET_HUD_TALK_CONTENT: \"{}\" of {} is not a number", text, field);
    return static_cast<float>(*number);
}

}  // namespace

HudTalkPart::HudTalkPart(MonoEntity& entity, const std::string& bindName)
    : m_self(std::make_shared<HudTalkPart*>(this)) {
    SetEntity(entity);
    auto& object = entity.sceneObject();
    _entityRender = OwnOrFirstBelow<engine::Renderer>(object);
    auto* clips = OwnOrFirstBelow<engine::ClipPlayer>(object);
    // The named bone is searched below the object with the clip player; a missing player, an empty
    // name or an unknown bone falls back to the entity's own transform.
    if (clips && !bindName.empty()) _trTarget = clips->transform().Find(bindName);
    if (!_trTarget) _trTarget = &entity.transform();
    _cameraUI = InterfaceCamera();
    auto* assets = AssetManager::Current();
    auto* root = assets ? assets->FindPlace(InterfacePlace::Root) : nullptr;
    // A missing asset manager or root leaves this null, and updateHudPosition then works from a
    // local point of (0, 0).
    _trUIRoot = dynamic_cast<engine::RectTransform*>(root);
}

HudTalkPart::~HudTalkPart() {
    *m_self = nullptr;
    DestroyBubble();
}

void HudTalkPart::OnMessage(const Message& message) {
    const EntityMsg verb = message.Name() ? LookupEntityMessage(*message.Name()) : EntityMsg::Unknown;
    if (verb == EntityMsg::ENTITY_REMOVE_TALK_HUD) {
        DestroyBubble();
        return;
    }
    if (verb != EntityMsg::ENTITY_SET_HUD_TALK_CONTENT) return;
    auto* body = message.Body().Get<script::LuaTable>();
    if (!body) return;
    // Content and duration are both required, while a missing offsetY keeps the height set by an
    // earlier message. Both numbers are read before setTalkConent runs, so one that fails to parse
    // leaves the current bubble up.
    const auto content = body->Get("content"), duration = body->Get("duration"), offsetY = body->Get("offsetY");
    if (content.IsNil() || duration.IsNil()) return;
    const float seconds = NumberOf(duration, "duration");
    if (!offsetY.IsNil()) _vec3Offset.y = NumberOf(offsetY, "offsetY");
    setTalkConent(content.ToString(), seconds);
}

void HudTalkPart::setTalkConent(std::string content, float duration) {
    // The old bubble goes at once, not when its successor arrives.
    DestroyBubble();
    _strTalkContent = std::move(content);
    _fDuration = duration;
    _bInit = false;
    auto* assets = AssetManager::Current();
    if (!assets) return;
    std::weak_ptr<HudTalkPart*> self = m_self;
    assets->LoadUIHUDItem(
        std::string(kBundle), std::string(kTemplate),
        [self](engine::SceneObject* bubble, std::string_view) {
            if (!bubble) return;
            auto owner = self.lock();
            // Three cases end here: the cell is gone, it was cleared by the destructor, or the
            // part still exists but was removed from its entity.
            if (!owner || !*owner || (*owner)->removed) {
                bubble->Destroy();  // the part went while its bubble was loading
                return;
            }
            (*owner)->OnBubbleLoaded(*bubble);
        },
        true);
}

void HudTalkPart::OnBubbleLoaded(engine::SceneObject& bubble) {
    DestroyBubble();  // a newer request may have been answered first
    if (!_trTarget) {
        bubble.Destroy();
        log::Error("remove obj!!!!!!!!!!!!!!");
        return;
    }
    // The text comes from _strTalkContent, not from the request, so if "A" and then "B" are asked
    // for before either load ends, both bubbles show "B" and the second to arrive replaces the
    // first.
    _go = &bubble;
    _trHud = dynamic_cast<engine::RectTransform*>(&bubble.transform());
    initTalkContent();
}

void HudTalkPart::initTalkContent() {
    if (!_go) return;
    auto* label = OwnOrFirstBelow<engine::Text>(*_go);
    if (!label) return;
    label->SetText(_strTalkContent);
    auto* labelRect = label->rectTransform();
    // The text must be set before it is measured. Width is capped at the label's own: a preferred
    // width of 300 in a label 200 wide gives w = 200, a background 220 wide and an _fOffsetX of
    // 110.
    const float w = std::min(label->preferredWidth(), labelRect ? labelRect->sizeDelta().x : 0.0f);
    const float h = label->preferredHeight();
    if (auto* background = _go->transform().Find("image_background"))
        if (auto* rect = dynamic_cast<engine::RectTransform*>(background)) {
            rect->SetSizeDelta({w + 20, h + 20});
            rect->SetAnchoredPosition({-10, -10});
        }
    _fOffsetX = (w + 20) / 2;
    // Placing it now spares the bubble a frame at the template's position. The camera test is
    // needed because updateHudPosition uses _cameraUI unchecked.
    if (SceneCamera() && _cameraUI) updateHudPosition();
    _bInit = true;
}

void HudTalkPart::OnLateUpdate() {
    if (!_go) return;
    if (!_bInit) {
        initTalkContent();
        return;
    }
    // The time also runs while updateHudPosition keeps the bubble hidden.
    _fDuration -= engine::Engine::Current().time().unscaledDeltaTime();
    if (_fDuration < 0) {
        DestroyBubble();
        return;
    }
    // The interface camera may not have existed when the part was made, so it is looked up until
    // found.
    if (!_cameraUI) _cameraUI = InterfaceCamera();
    if (SceneCamera() && _cameraUI) updateHudPosition();
}

void HudTalkPart::updateHudPosition() {
    auto* scene = SceneCamera();
    if (!_entityRender && m_MyEntity) _entityRender = OwnOrFirstBelow<engine::Renderer>(entity().sceneObject());
    if (!_entityRender || !_entityRender->isVisible() || !_trTarget || !_trHud || !scene) {
        // Hidden rather than destroyed, so the bubble can come back once the renderer is visible
        // again.
        if (_go->activeSelf()) _go->SetActive(false);
        return;
    }
    if (!_go->activeSelf()) _go->SetActive(true);
    const auto world = _trTarget->position() + _vec3Offset;
    const auto screen = scene->WorldToScreenPoint(world);
    engine::Vector2 local{0, 0};
    if (_trUIRoot) {
        // The screen point through the interface camera, in the interface root's local space.
        const auto onPlane = _cameraUI->ScreenToWorldPoint({screen.x, screen.y, screen.z});
        const auto inRoot = _trUIRoot->InverseTransformPoint(onPlane);
        local = {inRoot.x, inRoot.y};
    }
    _trHud->SetAnchoredPosition({local.x - _fOffsetX, local.y});
}

void HudTalkPart::ResetRender(engine::SceneObject& obj) {
    _entityRender = OwnOrFirstBelow<engine::Renderer>(obj);
    // The bone "Bip001" takes over from the one named at construction. Without it the earlier
    // target stays, and a lost target falls back to the new object itself.
    if (auto* clips = OwnOrFirstBelow<engine::ClipPlayer>(obj))
        if (auto* bone = clips->transform().Find("Bip001")) _trTarget = bone;
    if (!_trTarget) _trTarget = &obj.transform();
}

void HudTalkPart::DestroyBubble() {
    // Clearing both references afterwards makes a repeated call do nothing.
    if (_go && !_go->IsDestroying()) _go->Destroy();
    _go = nullptr;
    _trHud = nullptr;
}

void HudTalkPart::OnRemove() {
    removed = true;  // a bubble still loading is dropped when it arrives
    DestroyBubble();
    _trUIRoot = nullptr;
    _cameraUI = nullptr;
}

}  // namespace kv
