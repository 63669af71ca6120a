/*
 * Runs an entity as a set of parts held in one slot per kind, with a separate key list that gives
 * the tick and broadcast order. OnMessage looks a verb up in a route table built at compile time:
 * the verb goes to one part, to a case of the entity's own switch, or to OnMessageExt. Parts come
 * from the makers in PartMakers, and a maker that is not set simply leaves its slot empty. Removed
 * parts move to a retired list that the next NewUpdate frees, because their code may still be
 * running. SetID should precede the render part, whose setup reads the kind and the main player
 * flag.
 */
#include "entities/mono_entity.h"

#include "base/error.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/animation/clip_player.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "entities/entity_manager.h"
#include "entities/entity_message_name.h"
#include "entities/message_body.h"
#include "entities/part_makers.h"
#include "framework/core/facade.h"
#include "framework/core/util_log.h"
#include "framework/core/util_script.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace kv {
namespace {

// The id prefixes of the kinds, in the order they are tried.
struct KindPrefix {
    std::string_view prefix;
    EntityType type;
};
// No prefix here is the start of another, so at most one matches: "10_7" fails "1_" at its second
// character and matches "10". Keep that true when adding a kind, since the first match wins. Most
// entries have no underscore, so "25_1" counts as a Monster too.
constexpr KindPrefix kKindPrefixes[] = {
    {"1_", EntityType::Player},
    {"2", EntityType::Monster},
    {"3", EntityType::Npc},
    {"4", EntityType::RoleModel},
    {"5", EntityType::Portal},
    {"6", EntityType::DropItem},
    {"7", EntityType::Collect},
    {"9", EntityType::Other},
    {"10", EntityType::Cg},
    {"11", EntityType::Pet},
    {"12", EntityType::UI_Model},
    {"13", EntityType::Scene_Object},
    {"16", EntityType::GuildWarMaster},
};

size_t Slot(PartName kind) { return static_cast<size_t>(kind); }

using M = EntityMsg;

// The verbs the entity hands, unchanged, to the one part that owns them.
constexpr std::pair<EntityMsg, PartName> kPartVerbs[] = {
    {M::ENTITY_ADD_SKILL, PartName::Skill},
    {M::ENTITY_CAST_SKILL, PartName::Skill},
    {M::FOLLOW_PART_CHANGE_TARGET, PartName::Follow},
    {M::ENTITY_CHECK_VISIBLE_PART_REFRESH_EFFECT, PartName::CheckVisible},
    {M::ENTITY_SET_HUD_TALK_CONTENT, PartName::HUDTalk},
    {M::ENTITY_REMOVE_TALK_HUD, PartName::HUDTalk},
    {M::ENTITY_UPDATE_RENDERER_PART, PartName::SkinRender},
    {M::ENTITY_SET_MOUNT_EFFECT_SHADER, PartName::SkinRender},
    {M::ENTITY_SET_CAN_BE_QTE, PartName::SkinRender},
    {M::ENTITY_RENDERPART_FADE_IN, PartName::SkinRender},
    {M::ENTITY_RENDERPART_FADE_OUT, PartName::SkinRender},
    {M::ENTITY_RENDERPART_UPDATE_VISIBLE_EFFECT, PartName::SkinRender},
    {M::ENTITY_TEST_CHANGE_SHADER, PartName::SkinRender},
    {M::ENTITY_SET_FAKE_SHADOW_SIZE, PartName::SkinRender},
    {M::ENTITY_LOOKAT_TARGET, PartName::Move},
    {M::ENTITY_MOVE_ADD_MOVEOVER_CALLLBACK, PartName::Move},
    {M::ENTITY_MOVE_ADD_JUMPOVER_CALLLBACK, PartName::Move},
    {M::ENTITY_MOVE_ADD_BITBACKOVER_CALLLBACK, PartName::Move},
    {M::ENTITY_MOVING_CALLBACK, PartName::Move},
    {M::ENTITY_JUMPING_CALLBACK, PartName::Move},
    {M::ENTITY_RUSHING_CALLBACK, PartName::Move},
    {M::ENITTY_CHANGE_MOVING_SPEED, PartName::Move},
    {M::ENTITY_MOVE_RUSH_TO_TARGET, PartName::Move},
    {M::ENTITY_HIT_BACK_TO_TARGET, PartName::Move},
    {M::STOP_ANIMATION, PartName::Animate},
    {M::PLAY_ANIMATION, PartName::Animate},
    {M::PLAY_REST_ANIMATION, PartName::Animate},
    {M::PLAY_SKILL_ANIMATION, PartName::Animate},
    {M::ANIMATE_STOP_CURRENT_ANIMATION, PartName::Animate},
    {M::ADD_ANIMATION_FINISH_CALLBACK, PartName::Animate},
    {M::Set_ANIMATE, PartName::Animate},
    {M::SET_MOUNT_ANIMATE, PartName::Animate},
    {M::SET_MOUNT_SOUND, PartName::Animate},
    {M::SET_ANIMATE_SOUND, PartName::Animate},
    {M::ENTITY_SET_HUD_NAME, PartName::HUD},
    {M::ENTITY_CHANGE_HUD, PartName::HUD},
    {M::ENTITY_ADD_HUD_BEGIN_HIT, PartName::HUD},
    {M::ENTITY_ADD_HUD_ATTACK_INFO, PartName::HUD},
    {M::ENTITY_ADD_HUD_CRIT_INFO, PartName::HUD},
    {M::ENTITY_ADD_HUD_SKILL_INFO, PartName::HUD},
    {M::ENTITY_ADD_HUD_CONTINUE_KILL_INFO, PartName::HUD},
    {M::ENTITY_UPDATE_HP_BLOODBAR, PartName::HUD},
    {M::ENTITY_SET_HUD_DISPLAY, PartName::HUD},
    {M::ENTITY_SET_HUD_COLLECT_DISPLAY, PartName::HUD},
    {M::ENTITY_CLEAR_HUD_ATTACK_INFO, PartName::HUD},
    {M::ENTITY_SET_HUD_HEIGHT, PartName::HUD},
    {M::ENTITY_AUTO_MOVETO, PartName::FindPath},
    {M::ENTITY_CANCEL_AUTO_MOVETO, PartName::FindPath},
    {M::ENTITY_COMPLETE_FINDPATH, PartName::FindPath},
    {M::ENTITY_BEING_TOUCH, PartName::CanBeTouch},
    {M::ENTITY_CREATE_GHOST, PartName::Ghost},
    {M::ENTITY_UPDATE_GHOST_PART, PartName::Ghost},
};

// The verbs the entity handles itself: composition, its flags, and verbs that reach more than one part.
constexpr EntityMsg kOwnVerbs[] = {
    M::ENTITY_ADD_FINISH_CALLBACK_LUAFUNC,
    M::ENTITY_ADD_FOLLOW_PART,
    M::ENTITY_ADD_MOVE_PART,
    M::ENTITY_ADD_FINDPATH_PART,
    M::ENTITY_ADD_TRIGGER_PART,
    M::ENTITY_ADD_CAN_BEING_TOUCH_PART,
    M::ENTITY_ADD_RENDER_PART,
    M::ENTITY_ADD_ANIMATE_PART,
    M::ENTITY_ADD_SKILL_PART,
    M::ENTITY_ADD_GHOST_PART,
    M::ENTITY_ADD_CHECK_VISIBLE_PART,
    M::ENTITY_ADD_BILLBOARD_PART,
    M::ENTITY_ADD_HUD_NAME,
    M::ENTITY_ADD_HUD_TALK_PART,
    M::ENTITY_OTER_PLAYER_TEAM_STATE,
    M::ENTITY_SET_DROP_ITEM_IMG,
    M::MOVE_PART_STOP_MOVING,
    M::ENTITY_MOVE_TO,
    M::ENTITY_JUMP_TO,
    M::ENTITY_JUMP_TO2,
    M::ENTITY_BEING_HIT,
    M::ENTITY_REALIVE,
    M::ENTITY_DEAD,
    M::ENTITY_CHANGE_SPEED,
    M::ENTITY_SET_ACTIVE,
    M::ENTITY_RESET_RENDER,
    M::ENTITY_SET_DEFAULT_ANIMATION_NAME,
};

// Both markers are negative, so a route of zero or more is always a part number.
constexpr int8_t kNotTaken = -1, kOwnVerb = -2;

// For each verb: the part it is handed to, kOwnVerb, or kNotTaken (the controller's OnMessageExt hears it).
constexpr auto kVerbRoutes = [] {
    std::array<int8_t, kEntityMessageCount> routes{};
    // Filling first means that a verb in neither table ends up with the controller instead of with
    // part 0.
    routes.fill(kNotTaken);
    for (auto [verb, part] : kPartVerbs) routes[static_cast<size_t>(verb)] = static_cast<int8_t>(part);
    for (auto verb : kOwnVerbs) routes[static_cast<size_t>(verb)] = kOwnVerb;
    return routes;
}();
// Counts the entries for each verb over both tables. Without this check a duplicate would go
// unnoticed, as the route builder lets the later entry overwrite the earlier one.
constexpr bool EachVerbOnce() {
    std::array<int, kEntityMessageCount> seen{};
    for (auto [verb, part] : kPartVerbs) ++seen[static_cast<size_t>(verb)];
    for (auto verb : kOwnVerbs) ++seen[static_cast<size_t>(verb)];
    for (int count : seen)
        if (count > 1) return false;
    return true;
}
static_assert(EachVerbOnce(), "a verb of the entity's table is listed twice");
static_assert(std::size(kPartVerbs) + std::size(kOwnVerbs) == 79, "the entity's table has 79 verbs");

}  // namespace

MonoEntity::~MonoEntity() = default;

void MonoEntity::OnStart() {
    // The script callback runs before Init, so it sees the entity before Init has reset the dead
    // flag; a flag it sets itself is cleared again by the base Init.
    if (_luaInitFinishCallBack) _luaInitFinishCallBack();
    Init();
}

void MonoEntity::OnDestroy() {
    // The script handle is let go before the parts are removed, so scripts run by their OnRemove
    // can no longer cause this callback to fire.
    _luaInitFinishCallBack.Release();
    _luaInitFinishCallBack = {};
    Remove();
}

void MonoEntity::OnTriggerEnter(engine::Collider& other) {
    if (!dic_Parts[Slot(PartName::Trigger)]) return;
    // The engine also reports this object's collider entering another's trigger; only its own triggers count.
    const auto colliders = sceneObject().GetComponents<engine::Collider>();
    // One trigger among the object's own colliders is enough; which of them was touched is not
    // looked at.
    if (std::none_of(colliders.begin(), colliders.end(), [](const engine::Collider* own) { return own->isTrigger; }))
        return;
    // The part receives the other scene object, not its collider, under a name that is sent
    // straight to the part and does not pass through the verb table.
    Message enter(std::string("ENTITY_TRIGGERPART_TRIGGER_ENTER"),
                  script::Value(engine::Ref<engine::Object>(&other.sceneObject())));
    SendMessageToPart(PartName::Trigger, enter);
}

// ---- ticks ----

void MonoEntity::NewUpdate() {
    m_retiredParts.clear();  // nothing of theirs runs between two ticks
    // Walks by index and re-reads the size, because OnUpdate may add or remove parts and so
    // invalidate iterators. A part added during the loop goes to the end of the list and still
    // ticks in this frame.
    for (size_t i = 0; i < _lstKeyForParts.size(); ++i)
        if (Part* part = dic_Parts[_lstKeyForParts[i]].get()) part->OnUpdate();
    EntityUpdate();
}

void MonoEntity::NewLateUpdate() {
    for (size_t i = 0; i < _lstKeyForParts.size(); ++i) {
        // The key is copied because the list may change while the part runs. Each listed key
        // should have a filled slot: StorePart fills the slot before listing the key, and both
        // removal paths drop the key before the slot empties.
        const int32_t key = _lstKeyForParts[i];
        if (Part* part = dic_Parts[key].get())
            part->OnLateUpdate();
        else
            Util::LogError("找不到部件 key=" + std::to_string(key));
    }
}

// ---- parts ----

Part* MonoEntity::GetPart(int32_t partId) const {
    // Takes a raw number, so anything outside the slot range gives null instead of reading past
    // the array.
    return partId >= 0 && partId < kPartNameCount ? dic_Parts[partId].get() : nullptr;
}

void MonoEntity::SendMessageToPart(PartName part, const Message& message) {
    // A message to a kind the entity does not hold is dropped silently; the routed verbs rely on
    // this.
    if (Part* held = dic_Parts[Slot(part)].get()) held->OnMessage(message);
}

void MonoEntity::BroadcastMessageToAllParts(const Message& message) {
    // Parts hear the message in the order they were added, and the index loop allows a handler to
    // add or remove parts, as in NewUpdate.
    for (size_t i = 0; i < _lstKeyForParts.size(); ++i)
        if (Part* part = dic_Parts[_lstKeyForParts[i]].get()) part->OnMessage(message);
}

// Takes ownership and delays destruction until the next NewUpdate or the entity's own end. Null is
// ignored, which lets Remove pass every slot through without testing it.
void MonoEntity::RetirePart(std::unique_ptr<Part> part) {
    if (part) m_retiredParts.push_back(std::move(part));
}

void MonoEntity::RemovePart(PartName partName) {
    auto& slot = dic_Parts[Slot(partName)];
    if (!slot) return;
    // The key goes first, so a tick or broadcast started from OnRemove no longer reaches the part.
    // The slot stays filled meanwhile, so the part can still be found by GetPart and by direct
    // messages.
    std::erase(_lstKeyForParts, static_cast<int32_t>(partName));
    Part* part = slot.get();
    part->OnRemove();
    // OnRemove may have led to another removal that already retired this part, and even to a new
    // part in the slot. Comparing addresses retires the slot only if it still holds the same part.
    if (slot.get() == part) RetirePart(std::move(slot));
}

void MonoEntity::Remove() {
    // OnRemove may run scripts that reach this entity again; each part is taken out before it is told.
    while (!_lstKeyForParts.empty()) {
        // Taking the front key afresh on each round also catches parts that an OnRemove script
        // adds during the loop. Unlike in RemovePart, the slot is empty by the time the part is
        // told, so a script cannot remove the same part twice.
        const int32_t key = _lstKeyForParts.front();
        _lstKeyForParts.erase(_lstKeyForParts.begin());
        if (auto part = std::move(dic_Parts[key])) {
            part->OnRemove();
            RetirePart(std::move(part));
        }
    }
    // Sweeps up parts whose key is already gone, such as one whose OnRemove, called by RemovePart,
    // led here. They get no second OnRemove.
    for (auto& slot : dic_Parts) RetirePart(std::move(slot));
}

// The slot must be empty. A second part of a kind would destroy the first at once, even if its
// code is running, and list the key twice, so that the new part ticked twice a frame.
void MonoEntity::StorePart(PartName kind, std::unique_ptr<Part> part) {
    dic_Parts[Slot(kind)] = std::move(part);
    _lstKeyForParts.push_back(static_cast<int32_t>(kind));
}

// Called before the maker runs, so a refused duplicate has no side effects from building a part.
void MonoEntity::RequireAbsent(PartName kind) const {
    if (dic_Parts[Slot(kind)])
        throw Error("the entity {} already has a part of kind {}", _sid, static_cast<int32_t>(kind));
}

// The slot is tested again after the maker returns, since building a part can run code that adds
// the same kind; the part stored first wins and the new one is destroyed. The slot may also stay
// empty, when the maker is unset or returns null, so callers that go on to use the part must read
// the slot again.
template <class Make, class... Args>
void MonoEntity::MakePart(PartName kind, const Make& make, Args&&... args) {
    if (!make) return;
    auto part = make(*this, std::forward<Args>(args)...);
    if (part && !dic_Parts[Slot(kind)]) StorePart(kind, std::move(part));
}

void MonoEntity::AddAnimationPart(engine::ClipPlayer& animation, bool autoChangeToIdle) {
    Part* held = dic_Parts[Slot(PartName::Animate)].get();
    if (held) {
        // The clip player passed in goes only to a newly made part; a held part is just reset.
        held->ResetPart();
    } else {
        MakePart(PartName::Animate, PartMakers::Instance().animate, animation);
        held = dic_Parts[Slot(PartName::Animate)].get();
    }
    // Sent in both cases, so a repeated add can change the idle flag of a part that already
    // exists.
    if (held) held->OnMessage(Message(std::string("ANIMATE_AUTO_CHANGE_IDLE"), autoChangeToIdle));
}

void MonoEntity::AddSkillPart() {
    auto& make = PartMakers::Instance().skill;
    if (!make) return;
    auto part = make(*this);
    // Tested after the maker has run, which also covers a skill part stored during that run. The
    // newly built part is then dropped and the held one stays.
    if (dic_Parts[Slot(PartName::Skill)]) {
        Util::LogError("Skill part already had !");
        return;
    }
    if (part) StorePart(PartName::Skill, std::move(part));
}

void MonoEntity::AddTriggerPart(script::LuaFunction callback) {
    RequireAbsent(PartName::Trigger);
    MakePart(PartName::Trigger, PartMakers::Instance().trigger, std::move(callback));
}

void MonoEntity::AddCanBeTouchPart(script::LuaFunction callback) {
    RequireAbsent(PartName::CanBeTouch);
    MakePart(PartName::CanBeTouch, PartMakers::Instance().canBeTouch, std::move(callback));
}

void MonoEntity::AddGhostPart() {
    RequireAbsent(PartName::Ghost);
    MakePart(PartName::Ghost, PartMakers::Instance().ghost);
}

void MonoEntity::AddBillboardPart() {
    if (!dic_Parts[Slot(PartName::Billboard)]) MakePart(PartName::Billboard, PartMakers::Instance().billboard);
}

void MonoEntity::AddCheckVisiblePart() {
    if (!dic_Parts[Slot(PartName::CheckVisible)]) MakePart(PartName::CheckVisible, PartMakers::Instance().checkVisible);
}

void MonoEntity::AddSkinRenderPart(int32_t shaderType) {
    if (Part* held = dic_Parts[Slot(PartName::SkinRender)].get())
        held->ResetPart();
    else
        MakePart(PartName::SkinRender, PartMakers::Instance().skinRender, shaderType);
    if (!dic_Parts[Slot(PartName::SkinRender)]) return;  // not built in this client
    // Both conditions depend on SetID having run: before it the kind is Other and the main player
    // flag is false, so the visibility part would be added in every case.
    if (!IsUIModel() && !isMainPlayer) AddCheckVisiblePart();
    // Neither verb table lists this name, so it passes through to OnMessageExt, where the derived
    // class can act on it.
    OnMessage(Message(std::string("ENTITY_SET_RENDER_QUALITY")));
}

void MonoEntity::AddAnimatePartMessage(const Message& message) {
    const bool* flag = message.Body().Get<bool>();
    // A clip player on the object itself is preferred over one on a child. With neither, the verb
    // does nothing.
    auto* animation = sceneObject().GetComponent<engine::ClipPlayer>();
    if (!animation) animation = sceneObject().GetComponentInChildren<engine::ClipPlayer>(true);
    // Any body that is not a boolean, including none at all, counts as true.
    if (animation) AddAnimationPart(*animation, flag ? *flag : true);
}

void MonoEntity::AddRenderPartMessage(const Message& message) {
    // Failures here are logged, not raised: the scripts send this verb blindly for every model.
    try {
        const MessageBody& body = message.Body();
        // Used when the body is nil. A fractional number is cut toward zero, so 3.9 gives 3.
        int32_t shaderType = 2;
        if (auto* number = body.Get<double>())
            shaderType = static_cast<int32_t>(*number);
        else if (auto* integer = body.Get<int64_t>())
            shaderType = static_cast<int32_t>(*integer);
        else if (!body.IsNil())
            throw Error("the body must be a number, not {}", MessageBody::KindName(body.kind()));
        AddSkinRenderPart(shaderType);
    } catch (const std::exception& e) {
        Util::LogError(std::string("ADD RENDER PART ERROR:") + e.what());
    }
}

void MonoEntity::callSkillEventTrigger(std::string_view args) {
    // Goes directly to the skill part, past the verb table, and is dropped if there is none. The
    // arguments are copied because the view need not outlive this call.
    SendMessageToPart(PartName::Skill, Message(std::string("ENTITY_SKILL_EVENT"), std::string(args)));
}

void MonoEntity::AddMovePart(float speed) {
    // The number is checked before the slot, so a bad speed raises without a part being built.
    RequireFinite(speed, "ENTITY_ADD_MOVE_PART");
    RequireAbsent(PartName::Move);
    MakePart(PartName::Move, PartMakers::Instance().move, speed);
}

void MonoEntity::AddFollowPart(float speed, engine::Ref<engine::Transform> target, engine::Vector3 relativePos) {
    RequireFinite(relativePos, "ENTITY_ADD_FOLLOW_PART");
    RequireAbsent(PartName::Follow);
    MakePart(PartName::Follow, PartMakers::Instance().follow, std::move(target), speed, relativePos);
}

void MonoEntity::AddFindPathPart(const script::LuaTable& args) {
    RequireAbsent(PartName::FindPath);
    MakePart(PartName::FindPath, PartMakers::Instance().findPath, args);
}

void MonoEntity::AddHUDPart(const script::LuaTable& args) {
    if (!dic_Parts[Slot(PartName::HUD)]) MakePart(PartName::HUD, PartMakers::Instance().hud, args);
}

void MonoEntity::AddHudTalkPart(const std::string& bindName) {
    if (!dic_Parts[Slot(PartName::HUDTalk)]) MakePart(PartName::HUDTalk, PartMakers::Instance().hudTalk, bindName);
}

// An entity without a move part is never moving.
bool MonoEntity::IsMoving() const {
    const Part* move = dic_Parts[Slot(PartName::Move)].get();
    return move && move->IsMoving();
}

// ---- id and kind ----

void MonoEntity::SetID(const std::string& id) {
    _sid = id;
    initEntityType();
}

void MonoEntity::initEntityType() {
    // An id that matches no prefix, such as "15_1", leaves the kind as it was, which is Other on a
    // fresh entity.
    for (const auto& [prefix, type] : kKindPrefixes)
        if (_sid.starts_with(prefix)) {
            entityType = type;
            break;
        }
    // Only these two kinds have the main and other player flags worked out; for the rest the flags
    // are left alone.
    if (entityType != EntityType::Player && entityType != EntityType::GuildWarMaster) return;
    auto* manager = entityManager();
    MonoEntity* mainPlayer = manager ? manager->MainPlayer() : nullptr;
    // Compares ids, not objects, so this works for an entity that is not itself the registered
    // main player. While there is no manager or main player the entity counts as another player,
    // and initEntityType has to run again once one exists.
    isMainPlayer = mainPlayer && mainPlayer->ID() == _sid;
    isOtherPlayer = !isMainPlayer;
}

bool MonoEntity::IsPlayerMonsterNPC() const {
    switch (entityType) {
        case EntityType::Player:
        case EntityType::Monster:
        case EntityType::Npc:
        case EntityType::Cg:
        case EntityType::GuildWarMaster: return true;
        default: return false;
    }
}

bool MonoEntity::IsAlive() const { return _sid.starts_with('1') || _sid.starts_with('2'); }

EntityManager* MonoEntity::entityManager() {
    if (auto* cached = m_entityManager.get()) return cached;
    auto* found = AppFacade::Instance().GetManager<EntityManager>(EntityManager::kManagerName);
    m_entityManager = found;
    return found;
}

// ---- small operations ----

void MonoEntity::changeDefaultAnimationName(const std::string& data) {
    const auto names = text::Split(data, '|');
    // A single name is ignored entirely; at least two are needed.
    if (names.size() < 2) return;
    std::string* targets[] = {&IdleAnimationName, &RunAnimationName, &DeathAnimationName, &HitAnimationName,
                              &RestAnimationName};
    // Names fill the targets by position: "Stand|Walk" sets idle and run and leaves the other
    // three alone. Names past the fifth are ignored.
    for (size_t i = 0; i < names.size() && i < std::size(targets); ++i) *targets[i] = names[i];
}

void MonoEntity::resetRender(const Message& message) {
    auto* ref = message.Body().Get<script::ObjectRef>();
    // Only a live scene object is accepted. Unlike BodySceneObject, this does not resolve a
    // component to its object and does not raise.
    auto* model = ref ? dynamic_cast<engine::SceneObject*>(ref->get()) : nullptr;
    if (!model) return;  // nothing for the parts to follow
    for (PartName kind : {PartName::HUD, PartName::HUDTalk})
        if (Part* part = dic_Parts[Slot(kind)].get()) part->ResetRender(*model);
}

// Only the exact text "true" activates; anything else, such as "True" or an empty text,
// deactivates.
void MonoEntity::SetActiveEnitity(const std::string& value) { sceneObject().SetActive(value == "true"); }

void MonoEntity::callLuaSkillBegin(int32_t skillID) { CallSkillNotice("BattleMgr.SkillBeginCallBack", skillID); }

void MonoEntity::callLuaSkillOver(int32_t skillID) { CallSkillNotice("BattleMgr.SkillOverCallBack", skillID); }

void MonoEntity::CallSkillNotice(const char* function, int32_t skillID) {
    if (IsCgPlayer()) return;
    // For the id "2_15_3" the script function gets 2, 15 and the skill; the third field is not
    // used. An id without an underscore returns just below, before any parsing, so it does not
    // raise.
    const auto fields = text::Split(_sid, '_');
    if (fields.size() < 2) return;
    auto a = text::ParseInt(fields[0]);
    auto b = text::ParseInt(fields[1]);
    if (!a || !b) throw Error("the entity id \"{}\" does not start with two whole numbers", _sid);
    Util::CallMethodV2With(function, static_cast<double>(*a), static_cast<double>(*b), skillID);
}

// ---- the verb table ----

void MonoEntity::HandleBeingHit(const Message& message) {
    const std::string* clip = BodyTextOrNone(message);
    // The message is a kept member, so its body has to be replaced on each hit. No text or an
    // empty one falls back to the entity's default hit clip.
    m_playAnimation.SetBody(clip && !clip->empty() ? *clip : HitAnimationName);
    SendMessageToPart(PartName::Animate, m_playAnimation);
    // The renderer gets the entity's own message without a body, so it never sees the clip name.
    SendMessageToPart(PartName::SkinRender, m_beingHit);
}

void MonoEntity::HandleDeath(const Message& message) {
    // Set before the parts are told, so IsDead is already true while they handle the death. The
    // renderer also hears about the shadow before it gets the broadcast.
    _bDead = true;
    m_updateFakeShadow.SetBody(false);
    SendMessageToPart(PartName::SkinRender, m_updateFakeShadow);
    BroadcastMessageToAllParts(message);
}

void MonoEntity::OnMessage(const Message& message) {
    using M = EntityMsg;
    // A message without a text name counts as Unknown and ends in the default case, at
    // OnMessageExt.
    const EntityMsg verb = message.Name() ? LookupEntityMessage(*message.Name()) : EntityMsg::Unknown;
    // Unknown is ruled out before it could index the route table. Own and untaken verbs have
    // negative routes and go on to the switch.
    if (verb != EntityMsg::Unknown)
        if (const int8_t part = kVerbRoutes[static_cast<size_t>(verb)]; part >= 0) {
            SendMessageToPart(static_cast<PartName>(part), message);
            return;
        }
    switch (verb) {
        case M::ENTITY_ADD_FINISH_CALLBACK_LUAFUNC: _luaInitFinishCallBack = BodyFunction(message); break;
        case M::ENTITY_ADD_FOLLOW_PART:
            // The follow part starts with speed 0 and no offset. The target may be given as a
            // scene object or as one of its components.
            AddFollowPart(0, engine::Ref<engine::Transform>(BodySceneObject(message).transform()), {0, 0, 0});
            break;
        case M::ENTITY_ADD_MOVE_PART: AddMovePart(BodyNumber(message)); break;
        case M::ENTITY_ADD_FINDPATH_PART: AddFindPathPart(BodyTable(message)); break;
        case M::ENTITY_ADD_TRIGGER_PART: AddTriggerPart(BodyFunction(message)); break;
        case M::ENTITY_ADD_CAN_BEING_TOUCH_PART: AddCanBeTouchPart(BodyFunction(message)); break;
        case M::ENTITY_ADD_RENDER_PART: AddRenderPartMessage(message); break;
        case M::ENTITY_ADD_ANIMATE_PART: AddAnimatePartMessage(message); break;
        case M::ENTITY_ADD_SKILL_PART: AddSkillPart(); break;
        case M::ENTITY_ADD_GHOST_PART: AddGhostPart(); break;
        case M::ENTITY_ADD_CHECK_VISIBLE_PART: AddCheckVisiblePart(); break;
        case M::ENTITY_ADD_BILLBOARD_PART: AddBillboardPart(); break;
        case M::ENTITY_ADD_HUD_NAME: AddHUDPart(BodyTable(message)); break;
        case M::ENTITY_ADD_HUD_TALK_PART:
            AddHudTalkPart(message.Body().IsNil() ? std::string() : BodyText(message.Body()));
            break;
        case M::ENTITY_OTER_PLAYER_TEAM_STATE: {
            // Read first, so a body that is not a boolean raises while the team flag still has its
            // old value.
            const bool member = BodyBool(message);
            log::Error("{}", BodyText(message.Body()));
            isTeamPlayer = member;
            break;
        }
        case M::ENTITY_SET_DROP_ITEM_IMG:
            // No body means nothing to show, whereas a body that is not a table raises.
            if (!message.Body().IsNil()) {
                const script::LuaTable args = BodyTable(message);
                if (auto& show = PartMakers::Instance().dropItemImage) show(*this, args);
            }
            break;
        case M::MOVE_PART_STOP_MOVING:
        case M::ENTITY_MOVE_TO:
        case M::ENTITY_JUMP_TO:
        case M::ENTITY_JUMP_TO2:
            if (isMainPlayer)
                OnMessageExt(message);  // the controller applies its control lock
            else
                SendMessageToPart(PartName::Move, message);
            break;
        case M::ENTITY_BEING_HIT: HandleBeingHit(message); break;
        case M::ENTITY_REALIVE:
            // The reverse of the order used for death: the flag is cleared after the broadcast, so
            // IsDead still holds while the parts handle the revival.
            BroadcastMessageToAllParts(message);
            _bDead = false;
            break;
        case M::ENTITY_DEAD: HandleDeath(message); break;
        case M::ENTITY_CHANGE_SPEED:
            // Two parts need the new speed, so this verb cannot have a single route. Either part
            // may be absent.
            SendMessageToPart(PartName::FindPath, message);
            SendMessageToPart(PartName::Move, message);
            break;
        case M::ENTITY_SET_ACTIVE: {
            const std::string* value = BodyTextOrNone(message);
            // A nil body becomes an empty text, which deactivates the object.
            SetActiveEnitity(value ? *value : std::string());
            break;
        }
        case M::ENTITY_RESET_RENDER: resetRender(message); break;
        case M::ENTITY_SET_DEFAULT_ANIMATION_NAME:
            if (auto* names = message.Body().Get<std::string>()) changeDefaultAnimationName(*names);
            break;
        default: OnMessageExt(message); break;
    }
}

bool MonoEntity::TakesVerb(EntityMsg verb) {
    // Verbs for parts and the entity's own verbs both count as taken. That includes the move verbs
    // that OnMessage passes to OnMessageExt for the main player, so true does not mean that
    // OnMessageExt is never called.
    return verb != EntityMsg::Unknown && kVerbRoutes[static_cast<size_t>(verb)] != kNotTaken;
}

}  // namespace kv
