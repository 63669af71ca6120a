/*
 * Carries out the actions of a skill for the entity that casts it. doAction chooses a handler by
 * the action's type, and the handler reads its settings from the record's text fields and hands
 * the work to scripts, effect loading, the time scale or the camera. A damage check asks the
 * scripts for targets and queues follow-up events, while a bullet carries a hit list of its own.
 * Both come back later through doSubAction on a new manager object, so everything they need
 * travels in their arguments.
 */
#include "combat/skill_action_manager.h"

#include "assets/asset_manager.h"
#include "assets/asset_pool.h"
#include "base/error.h"
#include "base/log.h"
#include "base/text.h"
#include "combat/float_text.h"
#include "combat/follow_target_bullet.h"
#include "combat/skill_part.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "entities/entity_manager.h"
#include "entities/mono_entity.h"
#include "framework/core/app_const.h"
#include "framework/core/delay_call_func_mgr.h"
#include "framework/core/facade.h"
#include "framework/core/time_scale_mgr.h"
#include "framework/core/util_script.h"

#include <utility>

namespace kv {

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector3;

/// The object behind a handle while it lives and is not on its way out.
template <class T>
T* Live(const Ref<T>& ref) {
    T* object = ref.get();
    return object && !object->IsDestroying() ? object : nullptr;
}

// The component and the object that carries it can be marked for destruction separately, so both
// are asked.
bool Gone(const MonoEntity& entity) { return entity.IsDestroying() || entity.sceneObject().IsDestroying(); }

/// The kind and the number of an entity id "kind_number"; none for an id of one field or fields that are no
/// integers.
std::optional<std::pair<int32_t, int32_t>> KindAndNumber(const std::string& sid) {
    auto parts = text::Split(sid, '_');
    // Further fields are ignored: "1_205" and "1_205_7" both give 1 and 205.
    if (parts.size() < 2) return std::nullopt;
    auto kind = text::ParseInt(parts[0]);
    auto number = text::ParseInt(parts[1]);
    if (!kind || !number) return std::nullopt;
    return std::pair{static_cast<int32_t>(*kind), static_cast<int32_t>(*number)};
}

/// The two parts of "first|second"; none unless there are exactly two.
std::optional<std::pair<std::string, std::string>> Pair(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    auto parts = text::Split(*text, '|');
    if (parts.size() != 2) return std::nullopt;
    return std::pair{std::move(parts[0]), std::move(parts[1])};
}

std::optional<int32_t> ParseInt32(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    auto value = text::ParseInt(*text);
    // Checked before the cast, which would otherwise change the value: "3000000000" gives none.
    if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(*value);
}

std::optional<float> ParseFloat(const std::optional<std::string>& text) { return text ? FloatOf(*text) : std::nullopt; }

/// The scene object a script value holds, or none.
Ref<SceneObject> SceneObjectOf(const script::Value& value) {
    if (auto* object = value.Get<script::ObjectRef>()) return object->As<SceneObject>();
    return {};
}

/// The first result of a script call when it is a scene object.
Ref<SceneObject> FirstObject(const std::optional<script::ValueList>& results) {
    // A failed call and a call without results look the same to the callers: no object.
    if (!results || results->empty()) return {};
    return SceneObjectOf(results->front());
}

template <class T>
const T* ArgAt(std::span<const std::any> args, size_t index) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. T must be
    // exactly the type that was stored, so an int does not match a float or a wider integer.
    return index < args.size() ? std::any_cast<T>(&args[index]) : nullptr;
}

// A missing argument, one of another type and an object that is gone or being destroyed all come
// back as null.
SceneObject* ObjectArg(std::span<const std::any> args, size_t index) {
    auto* ref = ArgAt<Ref<SceneObject>>(args, index);
    return ref ? Live(*ref) : nullptr;
}

MonoEntity* EntityOf(SceneObject* object) {
    if (!object) return nullptr;
    auto* entity = object->GetComponent<MonoEntity>();
    return entity && !entity->IsDestroying() ? entity : nullptr;
}

// Queued and hit callbacks outlive the skill part that made them; the player keeps nothing that they need, so
// each runs on a fresh one.
void RunSubAction(std::span<const std::any> args) { SkillActionManager().doSubAction(args); }
void RunBulletHit(std::span<const std::any> args) { SkillActionManager().BulletHitTarget(args); }

}  // namespace

Vector3 SkillActionManager::ParseVector3(const std::optional<std::string>& text) {
    if (!text || text->empty()) return Vector3(0);
    const auto values = FloatFields<3>(*text);
    return {values[0], values[1], values[2]};
}

// Looks the manager up again once the cached one is gone. The result can still be null, so callers
// check it.
EntityManager* SkillActionManager::entityManager() {
    if (auto* live = Live(m_entityManager)) return live;
    m_entityManager = AppFacade::Instance().GetManager<EntityManager>(ManagerName::Entity);
    return m_entityManager.get();
}

// Compares addresses, not ids; without an entity manager no entity counts as the main player.
bool SkillActionManager::IsMainPlayer(const MonoEntity& entity) {
    auto* manager = entityManager();
    return manager && manager->MainPlayer() == &entity;
}

void SkillActionManager::SendShake(int32_t preset) {
    auto* manager = entityManager();
    if (!manager) return;
    // One message object serves every shake, so its body is overwritten before each send.
    m_shake.SetBody(preset);
    manager->OnMessage(m_shake);
}

void SkillActionManager::doAction(int32_t skillid, const std::shared_ptr<SkillActionData>& _actionData,
                                  MonoEntity* triggerObj) {
    if (!triggerObj || !_actionData || Gone(*triggerObj)) return;
    auto& caster = *triggerObj;
    const auto& data = *_actionData;
    switch (data.m_type) {
        case SkillActionType::CheckDamage: actionCheckDamage(skillid, data, caster); break;
        case SkillActionType::PlaySound: actionPlaySound(skillid, data, caster); break;
        case SkillActionType::PlayEffect: actionPlayEffect(data, caster); break;
        case SkillActionType::CameraShake: actionShakeCamera(data, caster); break;
        case SkillActionType::CameraFocus: break;
        case SkillActionType::FramesForzen: actionFramesForzen(data, caster); break;
        case SkillActionType::PlaySkill: actionPlaySkill(data, caster); break;
        // CreateGhost takes the shared pointer rather than the plain record because it places the
        // record itself in a message.
        case SkillActionType::CreateGhost: CreateGhost(_actionData, caster); break;
        case SkillActionType::CreateFollowTargetBullet: createFollowTargetBullet(skillid, data, caster); break;
        case SkillActionType::CreateTimeLine: CreateTimeLine(data, caster); break;
        case SkillActionType::CreateExplodeEffect: PlayExplodeEffect(skillid, data, caster); break;
        case SkillActionType::PlayRandomEffect: PlayRandomEffecet(skillid, data, caster); break;
        default: break;
    }
}

void SkillActionManager::actionPlaySound(int32_t skillid, const SkillActionData& data, MonoEntity& caster) {
    auto keys = Pair(data.m_strData);
    if (!keys) return;
    const script::Value args[] = {keys->first, keys->second, caster.transform().position(), caster.ID(), skillid};
    Util::CallMethod("AudioManager", "PlaySkillFightSound", args);
}

void SkillActionManager::actionPlayEffect(const SkillActionData& data, MonoEntity& caster) {
    if (!data.m_strData) return;
    bool passes = true;
    // An empty condition lets the effect through. Otherwise the text must be a number equal to the
    // m_iXinfaId of the caster's skill part; a text that does not parse, a missing part or an id
    // of 0 blocks the effect, so "0" cannot match.
    if (data.m_strData1 && !data.m_strData1->empty()) {
        auto wanted = ParseInt32(data.m_strData1);
        auto* cast = dynamic_cast<const SkillPart*>(caster.GetPart(static_cast<int32_t>(PartName::Skill)));
        passes = wanted && cast && cast->m_iXinfaId != 0 && cast->m_iXinfaId == *wanted;
    }
    if (!passes || (caster.IsOtherPlayer() && AppConst::Instance().IsBlockOtherPlayerEffect)) return;
    auto effect = Pair(data.m_strData);
    if (!effect) return;
    MonoEntity::EffectPlacement placement;
    placement.bindObj = data.m_strData2 == "1";
    if (!data.m_strData3.empty()) placement.scaleSize = ParseVector3(data.m_strData3);
    // An effect that is not bound to the caster takes over the caster's local yaw; a bound one
    // gets 0.
    placement.rotate_y = placement.bindObj ? 0.0f : caster.transform().localEulerAngles().y;
    // The record counts in milliseconds: 2500 becomes 2.5 s, and 0 selects 5 s.
    placement.destroyTime = data.m_fDuration == 0 ? 5.0f : static_cast<float>(data.m_fDuration) / 1000.0f;
    caster.StartRoutine(caster.LoadSkillEffectPrefab(effect->first, effect->second, placement));
}

void SkillActionManager::actionShakeCamera(const SkillActionData& data, MonoEntity& caster) {
    // Shakes and time scaling act on the whole view, so these handlers ignore casters other than
    // the main player.
    if (!IsMainPlayer(caster)) return;
    if (auto preset = ParseInt32(data.m_strData))
        SendShake(*preset);
    else
        log::Error("error");
}

void SkillActionManager::actionFramesForzen(const SkillActionData& data, MonoEntity& caster) {
    if (!IsMainPlayer(caster)) return;
    // The text is the scale and the duration is in milliseconds: "0.2" with 150 asks for a scale
    // of 0.2 for 0.15 s.
    if (auto factor = ParseFloat(data.m_strData))
        TimeScaleMgr::Instance().SetTimeScale(*factor, static_cast<float>(data.m_fDuration) / 1000.0f);
}

void SkillActionManager::actionPlaySkill(const SkillActionData& data, MonoEntity& caster) {
    auto skill = ParseInt32(data.m_strData);
    auto id = KindAndNumber(caster.ID());
    if (!skill || !id) return;
    Util::CallMethodV2With("BattleMgr.SkillActionPlaySkill", id->first, id->second, *skill);
}

void SkillActionManager::CreateGhost(const std::shared_ptr<SkillActionData>& data, MonoEntity& caster) {
    m_ghost.SetBody(script::Value(data));
    // The body is cleared right after this call, so a receiver that needs the record for longer
    // must take its own share of it.
    caster.OnMessage(m_ghost);
    m_ghost.SetBody({});  // the record is the scripts' and the skill's, not the message's
}

void SkillActionManager::CreateTimeLine(const SkillActionData& data, MonoEntity& caster) {
    if (!caster.isMainPlayer) return;
    auto value = ParseInt32(data.m_strData);
    if (!value) return;
    // A missing text and one that is no number both give 0.1.
    const double time = (data.m_strData1 ? text::ParseNumber(*data.m_strData1) : std::nullopt).value_or(0.1);
    Util::CallMethodV2With("BattleMgr.PowerSkillCreateTimeLine", *value, time);
}

void SkillActionManager::PlayRandomEffecet(int32_t skillid, const SkillActionData& data, MonoEntity& caster) {
    auto texts = Pair(data.m_strData);
    if (!texts) return;
    // The halves are passed in reverse: for "a|b" the script receives "b" and then "a".
    Util::CallMethodV2With("BattleMgr.FireRandomSkillEffect", caster.ID(), skillid, texts->second, texts->first);
}

void SkillActionManager::createFollowTargetBullet(int32_t skillid, const SkillActionData& data, MonoEntity& caster) {
    // LaunchBullet takes this pair apart without testing it, so the check must come first.
    if (!Pair(data.m_strData)) {
        log::Error("actionPlayEffect:" + data.m_strData.value_or(""));
        return;
    }
    // The target stays empty for an id that does not parse, for a caster that is neither monster
    // nor player, and when the script returns no object. The bullet is launched all the same.
    Ref<SceneObject> target;
    auto id = KindAndNumber(caster.ID());
    if (id && caster.IsMonster())
        target = FirstObject(Util::CallMethodV2With("BattleMgr.GetMonsterCurrentTarget", id->second));
    else if (id && caster.IsPlayer())
        target = FirstObject(Util::CallMethodV2With("BattleMgr.GetPlayerCurrentTarget", id->second));
    LaunchBullet(skillid, data, caster, target, false);
}

void SkillActionManager::PlayExplodeEffect(int32_t skillid, const SkillActionData& data, MonoEntity& caster) {
    if (!Pair(data.m_strData)) {
        log::Error("actionPlayEffect:" + data.m_strData.value_or(""));
        return;
    }
    // In this mode the target only sets how far ahead of the caster the aim point lies; the bullet
    // is not given the target itself.
    Ref<SceneObject> target;
    if (auto id = KindAndNumber(caster.ID()))
        target = FirstObject(Util::CallMethodV2With("BattleMgr.GetPlayerCurrentTarget", id->second));
    LaunchBullet(skillid, data, caster, target, true);
}

// Loads the bullet object and sets its flight up in the load callback. toFixedPoint chooses
// between following the target and flying to a point computed at launch; the same record texts
// mean different things in the two modes. The text in m_strData must already be known to be a
// valid pair.
void SkillActionManager::LaunchBullet(int32_t skillid, const SkillActionData& data, MonoEntity& caster,
                                      Ref<SceneObject> target, bool toFixedPoint) {
    auto* assets = AssetManager::Current();
    if (!assets) return;
    auto bullet = *Pair(data.m_strData);
    Ref<MonoEntity> owner(caster);
    // Captures copies and handles, not this or the record, so the callback depends on neither of
    // them still existing. The caster and target are looked up again when it runs.
    auto launch = [owner, target, toFixedPoint, skillid, hits = data.m_strData1, speedText = data.m_strData2,
                   heightText = data.m_strData3, duration = data.m_fDuration](SceneObject* object, std::string_view) {
        if (!object) return;
        auto* behaviour = object->GetComponent<FollowTargetBullet>();
        // An object that already carries the component keeps using it, so a second one is not
        // added.
        if (!behaviour) behaviour = &object->AddComponent<FollowTargetBullet>();
        SubActionList hitList;
        // A hit list that cannot be parsed leaves hitList empty, which leads to the return to the
        // pool below.
        try {
            if (hits && !hits->empty()) hitList = ParseSubActions(*hits);
        } catch (const Error& e) {
            log::Error("bullet hit list: {}", e.what());
        }
        MonoEntity* casterEntity = Live(owner);
        if (hitList.empty() || !casterEntity || Gone(*casterEntity)) {
            // The component stays on the object when it goes back to the pool, so its flight is
            // stopped first.
            behaviour->Stop();
            AssetPool::Instance().Despawn(object);
            return;
        }
        auto& from = casterEntity->transform();
        SceneObject* aimed = Live(target);
        if (!toFixedPoint) {
            // A following bullet reads the two texts as speed and height, and both are required.
            // Its duration is converted from milliseconds to seconds.
            auto speed = ParseFloat(speedText);
            auto height = ParseFloat(heightText);
            if (!speed || !height) {
                behaviour->Stop();
                AssetPool::Instance().Despawn(object);
                return;
            }
            behaviour->Init(Ref<engine::Transform>(from),
                            aimed ? Ref<engine::Transform>(aimed->transform()) : Ref<engine::Transform>(), *speed,
                            RunBulletHit, std::move(hitList), skillid, static_cast<float>(duration) / 1000.0f, *height);
            return;
        }
        // Here the same text holds an offset vector, and heightText is not used.
        const Vector3 offset = SkillActionManager::ParseVector3(speedText);
        const float reach = aimed ? glm::distance(from.position(), aimed->transform().position()) : 5.0f;
        // The point is built in the caster's own space and then turned into world space. With the
        // target 10 units away and an offset of (1, 0, 2) it is local (-1, 0, 8), so it lies ahead
        // of the caster even when the target stands to one side. Without a target the reach is 5.
        const Vector3 aim = from.TransformPoint(Vector3(-offset.x, -offset.y, reach - offset.z));
        behaviour->Init(Ref<engine::Transform>(from), aim, static_cast<float>(duration), RunBulletHit,
                        std::move(hitList), skillid, 5.0f, 1.0f);
    };
    assets->LoadEffect(bullet.first, bullet.second, std::move(launch));
}

void SkillActionManager::actionCheckDamage(int32_t skillid, const SkillActionData& data, MonoEntity& caster) {
    if (caster.IsCgPlayer()) return;
    auto id = KindAndNumber(caster.ID());
    if (!id) return;
    // The script is called even when the record has no events; only the follow-ups depend on them.
    // It must return two values, the targets and a distance.
    auto results =
        Util::CallMethodV2With("BattleMgr.SkillCallBack", id->first, id->second, skillid, data.m_strData1.value_or(""));
    const bool mainPlayer = IsMainPlayer(caster);
    if (!results || !data._events || results->empty() || results->size() < 2) return;
    const script::LuaTable* targets = (*results)[0].Get<script::LuaTable>();
    auto distance = text::ParseInt((*results)[1].ToString());
    if (!distance) return;
    // A first result that is no table counts as zero targets and does not end the method, so
    // events that need no target are still queued.
    const size_t targetCount = targets && *targets ? targets->Length() : 0;
    // Script tables count from 1, hence the loop from 1 to targetCount. This may only be called
    // when targetCount is above 0, since it uses the table without a check.
    auto targetAt = [&](size_t index) { return SceneObjectOf(targets->At(static_cast<int64_t>(index))); };

    Ref<SceneObject> casterObject(caster.sceneObject());
    auto queue = [&](const std::shared_ptr<SubActionData>& sub, Ref<SceneObject> target) {
        // The order and the exact types here are what doSubAction reads back: caster, target,
        // event, distance. The cast matters because a wider integer would not be recognised as
        // int32_t there.
        DelayCallFuncMgr::Instance().AddCallback(
            DelayInfo(sub->m_fDelay, RunSubAction, {casterObject, target, sub, static_cast<int32_t>(*distance)}));
    };
    for (const auto& sub : *data._events) {
        if (!sub) continue;
        const auto type = sub->m_type;
        if ((type == SkillActionType::CameraShake || type == SkillActionType::FramesForzen) && !mainPlayer) continue;
        // An effect is queued once per target and the other types once, with the first target.
        // Three targets give three effects but one sound; no targets give no effect and one event
        // with an empty target.
        if (type == SkillActionType::PlayEffect) {
            for (size_t i = 1; i <= targetCount; ++i) queue(sub, targetAt(i));
            continue;
        }
        queue(sub, targetCount > 0 ? targetAt(1) : Ref<SceneObject>());
    }
}

// Runs one event from either of two sources: the delayed queue passes four arguments, a bullet hit
// passes three and so gets a distance of 0.
void SkillActionManager::doSubAction(std::span<const std::any> args) {
    // Time may have passed since the event was queued, so both objects are tested again; either
    // can be null from here on.
    SceneObject* caster = ObjectArg(args, 0);
    SceneObject* target = ObjectArg(args, 1);
    auto* subHolder = ArgAt<std::shared_ptr<SubActionData>>(args, 2);
    if (!subHolder || !*subHolder) return;
    const auto& sub = **subHolder;
    const int32_t* distanceArg = args.size() > 3 ? ArgAt<int32_t>(args, 3) : nullptr;
    const int32_t distance = distanceArg ? *distanceArg : 0;
    switch (sub.m_type) {
        case SkillActionType::PlaySound: {
            auto keys = Pair(sub.m_strData);
            if (!target || !keys) return;
            const script::Value values[] = {keys->first, keys->second, target->transform().position()};
            Util::CallMethod("AudioManager", "PlayFightSound", values);
            break;
        }
        case SkillActionType::PlayEffect:
            if (caster) SubActionEffect(sub, *caster, target, distance);
            break;
        case SkillActionType::CameraShake: {
            auto* entity = EntityOf(caster);
            auto preset = ParseInt32(sub.m_strData);
            // Tested here as well, because events from a bullet's hit list do not go through the
            // filter in actionCheckDamage.
            if (entity && entity->isMainPlayer && preset) SendShake(*preset);
            break;
        }
        case SkillActionType::FramesForzen: {
            auto factor = ParseFloat(sub.m_strData);
            // The length is a text in seconds here, unlike the milliseconds of actionFramesForzen.
            auto seconds = ParseFloat(sub.m_strData1);
            if (factor && seconds) TimeScaleMgr::Instance().SetTimeScale(*factor, *seconds);
            break;
        }
        default: break;
    }
}

void SkillActionManager::SubActionEffect(const SubActionData& sub, SceneObject& caster, SceneObject* target,
                                         int32_t distance) {
    auto effect = Pair(sub.m_strData);
    if (!effect) return;
    auto& from = caster.transform();
    const float angle = from.localEulerAngles().y;
    if (!target) {
        auto* assets = AssetManager::Current();
        if (!assets) return;
        // With no target the effect appears straight ahead of the caster at the distance reported
        // by the damage check. The point and angle are fixed now and copied into the callback, so
        // a caster that moves or disappears during loading does not affect them.
        const Vector3 point = from.position() + from.forward() * static_cast<float>(distance);
        assets->LoadEffect(effect->first, effect->second, [point, angle](SceneObject* object, std::string_view) {
            if (!object) return;
            object->transform().SetPosition(point);
            object->transform().SetLocalEulerAngles(Vector3(0, angle, 0));
            AssetPool::Instance().DelayDespawn(object, 5);
        });
        return;
    }
    auto* casterEntity = EntityOf(&caster);
    if (casterEntity && casterEntity->IsOtherPlayer() && AppConst::Instance().IsBlockOtherPlayerEffect) return;
    MonoEntity::EffectPlacement placement;
    placement.rotate_y = angle;
    placement.destroyTime = 5;
    // A target that is an entity loads the effect itself.
    if (auto* targetEntity = EntityOf(target)) {
        targetEntity->LoadEffect(effect->first, effect->second, placement);
        return;
    }
    if (!casterEntity) return;
    // The caster loads the effect for a target that is no entity, so the target's position is
    // converted to an offset in the caster's space.
    placement.deltaPos = from.InverseTransformPoint(target->transform().position());
    casterEntity->LoadEffect(effect->first, effect->second, placement);
}

// Receives the hit list, target, caster and skill id, in that order. The events of the hit run
// first; the hit is then reported to the scripts, with empty texts when the target is gone or is
// no entity.
void SkillActionManager::BulletHitTarget(std::span<const std::any> args) {
    auto* hits = ArgAt<SubActionList>(args, 0);
    const Ref<SceneObject>* targetArg = ArgAt<Ref<SceneObject>>(args, 1);
    const Ref<SceneObject>* casterArg = ArgAt<Ref<SceneObject>>(args, 2);
    const int32_t* skill = ArgAt<int32_t>(args, 3);
    const Ref<SceneObject> target = targetArg ? *targetArg : Ref<SceneObject>();
    const Ref<SceneObject> caster = casterArg ? *casterArg : Ref<SceneObject>();
    if (hits)
        for (const auto& sub : *hits)
            if (sub) {
                // The caster comes first here, the reverse of the order in which this method
                // receives the two.
                const std::any subArgs[] = {caster, target, sub};
                doSubAction(subArgs);
            }
    auto* casterEntity = EntityOf(Live(caster));
    if (!casterEntity) return;  // a hit is reported only for a caster that still stands
    auto* targetEntity = EntityOf(Live(target));
    Util::CallMethodV2With("BattleMgr.BulletHitTarget", casterEntity->ID(),
                           targetEntity ? targetEntity->ID() : std::string(), skill ? *skill : 0,
                           targetEntity ? targetEntity->HitAnimationName : std::string());
}

}  // namespace kv
