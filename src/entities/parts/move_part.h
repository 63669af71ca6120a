#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "entities/part.h"
#include "framework/core/message.h"
#include "script/lua_handles.h"

namespace kv {

/// Moves an entity over the terrain: walks to a point, steers by the virtual stick relative to the camera, rushes,
/// is knocked back, and jumps along ballistic arcs. Walking, rushing and knock-backs follow the height map and stay
/// on walkable cells of the navigation grid; jumps fly free and land exactly on their target. Progress reaches the
/// scripts through the callbacks they hand in, and any callback may remove the entity: the part then stops at once.
class MovePart final : public Part {
public:
    static constexpr float m_fRushSpeed = 40.0f;

    MovePart(engine::SceneObject& go, float speed, MonoEntity& entity);

    void OnUpdate() override;
    /// A body of the wrong kind, or a non-finite point or number, raises kv::Error and changes nothing.
    void OnMessage(const Message& message) override;
    void OnRemove() override;
    bool IsMoving() const override { return m_bMoving; }

    void StopMoving();
    /// A ray from start towards end, as long as their distance, on the layers "Default" and "Terrain": on a hit,
    /// hitPoint is one unit short of it along the ray; otherwise zero.
    static bool RayCastCheck(const engine::Vector3& start, const engine::Vector3& end, engine::Vector3& hitPoint);
    void EndHitBack();
    void EndJumping();

    float speed() const { return m_fSpeed; }
    bool jumping() const { return m_bJumping; }
    bool rushing() const { return m_bRushing; }
    bool hitBack() const { return m_bHitBack; }
    /// Whether the animation part reported the run clip as playing.
    bool playingRunAnim() const { return isPlayRunAnim; }
    const engine::Vector3& targetPosition() const { return m_vec3TargetPos; }
    const engine::Vector3& velocity() const { return jumpVelocity; }
    float reachingTime() const { return m_fReachingTime; }
    float gravityFactor() const { return jumpSpeedAdjust; }

private:
    void MoveTo(const engine::Vector3& target);
    void StickControl(engine::Vector3 stick);
    void JumpTo(const engine::Vector3& target);
    void JumpTo2(const script::LuaTable& args);
    void StartFlight();
    void WalkStep(float dt);
    void JumpStep(float dt);
    /// Returns false when the rush ended on a blocked cell, which skips the knock-back step of the frame.
    bool RushStep(float dt);
    void HitBackStep(float dt);
    /// The point a rush or knock-back moves to this frame, at the rush speed; false when it has arrived.
    bool RushCandidate(float dt, engine::Vector3& direction, engine::Vector3& candidate) const;

    void Face(float dx, float dz, float extraDegrees = 0.0f);
    void PlaceOnGround(engine::Vector3 point);
    void RequestAnimation(const std::string& clip);
    void SendToAnimation(Message& message, bool flag);
    void SendToSkinRender(Message& message, bool flag);
    /// The physics world's gravity, read at every use: nothing here sets it.
    static engine::Vector3 Gravity();
    static void SetCallback(script::LuaFunction& slot, script::LuaFunction function);

    // Each runs its callback when set and tells whether the part may go on (the callback may remove it).
    bool CallMoving(float x, float z);
    bool CallWithTarget(const script::LuaFunction& callback);
    bool CallPlain(const script::LuaFunction& callback);

    engine::Ref<engine::SceneObject> m_go;
    engine::Transform* m_tr;  // the scene object's, which outlives its entity's parts
    float m_fSpeed;
    float m_fReachingTime = 0;
    engine::Vector3 m_vec3TargetPos{0, 0, 0};
    bool m_bMoving = false;
    bool m_bJumping = false;
    int m_jumpType = 0;
    engine::Vector3 jumpVelocity{0, 0, 0};
    bool isPlayRunAnim = false;
    float moveDirAdjust = 1;
    bool m_bRushing = false;
    bool m_bHitBack = false;
    script::LuaFunction _luaMoveOverCallBack;
    script::LuaFunction _luaMovingCallback;
    script::LuaFunction _luaRushingCallback;
    script::LuaFunction _luaJumpingCallback;
    script::LuaFunction _luaJumpOverCallBack;
    script::LuaFunction _luaBitBackOverCallBack;
    float jumpSpeedAdjust = 3;
    Message playAnimMsg{std::string("PLAY_ANIMATION")};
    Message updateFakeShadowMsg{std::string("ENTITY_UPDATE_FAKE_SHADOW")};
    Message autoChangeIdleMsg{std::string("ANIMATE_AUTO_CHANGE_IDLE")};
    Message changeSpeedMsg{std::string("ENTITY_CHANGE_SPEED")};
};

}  // namespace kv
