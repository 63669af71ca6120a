#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/physics/trigger_receiver.h"
#include "entities/entity_message_name.h"
#include "entities/part.h"
#include "framework/core/message.h"
#include "script/lua_handles.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv::engine {
class ClipPlayer;
}

namespace kv {

class EntityManager;

/// The kind of an entity, derived from the prefix of its id.
enum class EntityType : int32_t {
    MainPlayer = 0,
    Player = 1,
    Monster = 2,
    Npc = 3,
    RoleModel = 4,
    Portal = 5,
    DropItem = 6,
    Collect = 7,
    Other = 9,
    Cg = 10,
    Pet = 11,
    UI_Model = 12,
    Scene_Object = 13,
    GuildWarMaster = 16,
};

/// The component that makes a scene object an entity: its id and kind, default clip names, a few flags and the
/// parts that give it behaviour. The registry hands it every message addressed to its key; its verb table composes
/// it from parts, forwards verbs to the part that owns them or handles them, and passes the rest to the virtual
/// OnMessageExt of the controller or camera that derives from it.
///
/// A script callback run from a part may remove this entity, or a part of it, at any time: parts removed are kept
/// alive until no part code can still be running, and the ticks re-read the part order at every step.
class MonoEntity : public engine::Component, public engine::TriggerReceiver {
public:
    ~MonoEntity() override;

    // Engine hooks.
    void OnStart() override;
    void OnEnable() override { OnActivated(); }
    void OnDisable() override { OnDeactivated(); }
    void OnDestroy() override;
    /// Another collider entered a trigger of this object: the trigger part, when there is one, hears of it.
    void OnTriggerEnter(engine::Collider& other) override;

    virtual void Init() { _bDead = false; }
    virtual void OnActivated() { isActive = true; }
    virtual void OnDeactivated() { isActive = false; }
    /// Late tick of the parts, after every frame's updates.
    virtual void NewLateUpdate();
    /// The entity's own per-frame work, after its parts; the cameras do theirs here.
    virtual void EntityUpdate() {}
    /// Every verb outside the entity's own table.
    virtual void OnMessageExt(const Message&) {}

    /// Ticks the parts in the order they were added, then EntityUpdate. Called by the registry each frame.
    void NewUpdate();
    /// The verb table: composes, forwards or handles the verb, or passes it to OnMessageExt. A body of the wrong
    /// kind raises kv::Error before anything changes.
    void OnMessage(const Message& message);
    /// Whether the verb table takes the verb (for a part, or itself) rather than passing it to OnMessageExt.
    static bool TakesVerb(EntityMsg verb);

    void SetID(const std::string& id);
    void initEntityType();
    const std::string& ID() const { return _sid; }

    // Parts.
    Part* GetPart(int32_t partId) const;
    void SendMessageToPart(PartName part, const Message& message);
    void BroadcastMessageToAllParts(const Message& message);
    void RemovePart(PartName partName);
    /// Removes every part: OnRemove of each in part order, then the tables are emptied.
    void Remove();
    /// The kinds held, in the order they were added: the tick order.
    const std::vector<int32_t>& partOrder() const { return _lstKeyForParts; }

    // The part factory. Adding a kind already held raises kv::Error (the first part stays).
    void AddMovePart(float speed);
    void AddFollowPart(float speed, engine::Ref<engine::Transform> target, engine::Vector3 relativePos);
    void AddFindPathPart(const script::LuaTable& args);
    /// The name plate, from the settings of "ENTITY_ADD_HUD_NAME"; nothing when the kind is held.
    void AddHUDPart(const script::LuaTable& args);
    /// The speech bubble over the child of that name; nothing when the kind is held.
    void AddHudTalkPart(const std::string& bindName);
    /// A kind held already is reset and takes the new flag.
    void AddAnimationPart(engine::ClipPlayer& animation, bool autoChangeToIdle);
    /// A kind held already stays, with a logged error.
    void AddSkillPart();
    void AddTriggerPart(script::LuaFunction callback);
    /// A kind held already is reset. Then the visibility part (not for interface models and the main player) and
    /// the shadow mode of the render quality follow.
    void AddSkinRenderPart(int32_t shaderType);
    void AddCanBeTouchPart(script::LuaFunction callback);
    void AddGhostPart();
    /// These two add nothing when the kind is held.
    void AddBillboardPart();
    void AddCheckVisiblePart();
    /// Clip events on the entity's own clip player reach the skill part through this.
    void callSkillEventTrigger(std::string_view args);

    void changeDefaultAnimationName(const std::string& data);
    /// The name plate and the speech bubble follow the body's scene object from now on; other bodies change nothing.
    void resetRender(const Message& message);
    void SetActiveEnitity(const std::string& value);
    /// Skill notices to the scripts: "BattleMgr.SkillBeginCallBack" and "BattleMgr.SkillOverCallBack" with the
    /// two numbers of the id and the skill; nothing for a cut-scene actor or an id of one field. An id whose
    /// fields are not integers raises kv::Error.
    void callLuaSkillBegin(int32_t skillID);
    void callLuaSkillOver(int32_t skillID);

    /// Plays the battle sound "audio/battle_clip/NAME" at the entity once its bundle has loaded.
    void PlaySound(const std::string& assetsName);
    /// Where and how a timed effect appears: after delayTime seconds of game time, at deltaPos in the entity's own
    /// space (and under it when bindObj), at local scale scaleSize, turned rotate_y degrees, and back to its pool
    /// after destroyTime seconds.
    struct EffectPlacement {
        float delayTime = 0;
        engine::Vector3 deltaPos{0};
        engine::Vector3 scaleSize{1};
        float rotate_y = 0;
        bool bindObj = false;
        float destroyTime = 0;
    };
    /// A pooled effect at the entity; nothing while the entity's object is inactive.
    void LoadEffect(const std::string& bundleName, const std::string& assetName, EffectPlacement placement);
    /// The same for a skill: it takes the entity's layer and the scripts hear of it while a skill is being cast.
    void LoadSkillEffect(const std::string& bundleName, const std::string& assetName, EffectPlacement placement);
    /// The routine of LoadSkillEffect, for a caller that starts it itself.
    engine::Routine LoadSkillEffectPrefab(std::string bundleName, std::string assetName, EffectPlacement placement);

    bool IsDead() const { return _bDead; }
    bool IsMoving() const;

    bool IsPlayer() const { return entityType == EntityType::Player; }
    bool isGuildWarMaster() const { return entityType == EntityType::GuildWarMaster; }
    bool IsMonster() const { return entityType == EntityType::Monster; }
    bool IsColletion() const { return entityType == EntityType::Collect; }
    bool IsNPC() const { return entityType == EntityType::Npc; }
    bool IsPet() const { return entityType == EntityType::Pet; }
    bool IsCgPlayer() const { return entityType == EntityType::Cg; }
    bool IsUIModel() const { return entityType == EntityType::UI_Model; }
    bool IsSceneObj() const { return entityType == EntityType::Scene_Object; }
    bool IsPlayerMonsterNPC() const;
    bool IsMainPlayer() const { return isMainPlayer; }
    bool IsOtherPlayer() const { return isOtherPlayer; }
    bool IsTeamPlayer() const { return isTeamPlayer; }
    /// Ids of players, of every kind whose prefix begins with 1, and of monsters; unrelated to the dead flag.
    bool IsAlive() const;

    /// The registry, looked up on first use and again while it is missing.
    EntityManager* entityManager();

    std::string IdleAnimationName = "Idle";
    std::string RunAnimationName = "RunFront";
    std::string DeathAnimationName = "Death";
    std::string HitAnimationName = "Hit";
    std::string RestAnimationName = "Rest";
    bool _bDead = false;
    bool _bVisible = true;
    bool isActive = true;
    EntityType entityType = EntityType::Other;
    bool isMainPlayer = false;
    bool isOtherPlayer = false;
    bool isTeamPlayer = false;

private:
    void StorePart(PartName kind, std::unique_ptr<Part> part);
    /// Makes a part with the maker (when there is one) and stores it, unless its constructor made one meanwhile.
    template <class Make, class... Args>
    void MakePart(PartName kind, const Make& make, Args&&... args);
    void AddAnimatePartMessage(const Message& message);
    void AddRenderPartMessage(const Message& message);
    void RequireAbsent(PartName kind) const;
    void RetirePart(std::unique_ptr<Part> part);
    void HandleBeingHit(const Message& message);
    void HandleDeath(const Message& message);
    void CallSkillNotice(const char* function, int32_t skillID);
    static engine::Routine EffectRoutine(engine::Ref<MonoEntity> self, std::string bundleName, std::string assetName,
                                         EffectPlacement placement, bool skill);
    void PlaceEffect(engine::SceneObject& effect, const EffectPlacement& placement, bool skill);

    std::array<std::unique_ptr<Part>, kPartNameCount> dic_Parts;
    std::vector<int32_t> _lstKeyForParts;
    // Parts removed while part code may still be on the stack; freed at the next tick and on destruction.
    std::vector<std::unique_ptr<Part>> m_retiredParts;
    script::LuaFunction _luaInitFinishCallBack;
    std::string _sid;
    engine::Ref<EntityManager> m_entityManager;
    // Messages this entity sends its parts again and again, kept so that sending allocates nothing.
    Message m_playAnimation{std::string("PLAY_ANIMATION")};
    Message m_beingHit{std::string("ENTITY_BEING_HIT")};
    Message m_updateFakeShadow{std::string("ENTITY_UPDATE_FAKE_SHADOW")};
};

}  // namespace kv
