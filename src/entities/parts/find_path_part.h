#pragma once

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "entities/navigation/e_seeker.h"
#include "entities/part.h"
#include "framework/core/message.h"
#include "script/lua_handles.h"

#include <array>
#include <memory>
#include <vector>

namespace kv {

/// Walks an entity to a point the scripts choose, along a path found on the navigation grid: it asks its own
/// seeker for a path, shortens it (collinear nodes dropped, line-of-sight shortcuts over walkable cells), then
/// steers along the waypoints toward a look-ahead point, turning smoothly and following the terrain height. The
/// scripts hear of the smoothed path and of the end of the walk (0 reached, 1 cancelled, 2 no path).
class FindPathPart final : public Part {
public:
    /// Reads "speed" and "callback" from the table. A speed that is not a number raises kv::Error.
    FindPathPart(const script::LuaTable& args, MonoEntity& entity);

    void OnUpdate() override;
    void OnMessage(const Message& message) override;
    void OnRemove() override;
    virtual void RotateTowards(const engine::Vector3& dir);

    void SearchPath(const engine::Vector3& target);
    void OnPathComplete(const std::shared_ptr<Path>& p);
    void stopMove(int reason);
    /// Shortens the path until a pass removes nothing, then rebuilds its point list.
    void floydPath(ABPath& p);
    /// One pass over the nodes; the number of nodes it removed.
    int floydPath(std::vector<GridNodeRef>& nodes);
    /// Whether the straight line between the centres of two cells touches a blocked cell.
    bool hasBarrier(int startX, int startY, int endX, int endY);

    /// Steering by velocity, which the frame step does not use: the waypoint update and look-ahead of the frame
    /// step from position, then a speed that drops where the entity faces away from the look-ahead point or comes
    /// within `slowdownDistance` of it, along the entity's forward. At the end of the path it stops the walk
    /// (reason 0) and gives zero.
    engine::Vector3 CalculateVelocity(const engine::Vector3& position);
    void OnTargetReached() { stopMove(0); }
    /// What a failed request does: the completion callback without arguments, then the stop with reason 2.
    void OnSearchPathError();
    engine::Vector3 GetFeetPosition() const { return m_tr->position(); }
    static float XZSqrMagnitude(const engine::Vector3& a, const engine::Vector3& b) {
        return (b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z);
    }
    /// out's x and z become the differences b - a; its y is left alone.
    static void floyVector(engine::Vector3& out, const engine::Vector3& a, const engine::Vector3& b) {
        out.x = b.x - a.x;
        out.z = b.z - a.z;
    }

    bool following() const { return canMove; }
    float speed() const { return m_fSpeed; }
    const std::vector<engine::Vector3>& pathTEST() const { return m_pathTEST; }

private:
    engine::Vector3 CalculateDirection();
    /// Advances the waypoint index past the points within reach of cur; false, with a warning, without a path.
    bool UpdateWaypoint(const engine::Vector3& cur);
    /// The look-ahead point on the current segment, at cur's height.
    engine::Vector3 LookAhead(const engine::Vector3& cur) const;
    bool AtTheEnd(const engine::Vector3& cur, const engine::Vector3& look) const;
    engine::Vector3 CalculateTargetPoint(engine::Vector3 p, engine::Vector3 a, engine::Vector3 b) const;
    void ReportPath(const ABPath& p);

    engine::Transform* m_tr;  // the scene object's, which outlives its entity's parts
    ESeeker seeker;
    int m_pathListener = 0;
    float m_fSpeed = 10;
    bool canMove = false;
    float forwardLook = 1;
    std::shared_ptr<Path> path;  // claimed by this part while it follows it
    int currentWaypointIndex = 0;
    float pickNextWaypointDist = 2;
    engine::Vector3 lastFoundWaypointPosition;
    double lastFoundWaypointTime = -9999;
    float endReachedDistance = 0.2f;
    bool targetReached = true;
    float turningSpeed = 5;
    bool closestOnPathCheck = true;  // kept as set; no step reads it
    float minMoveScale = 0.05f;
    bool canSearchAgain = true;
    float slowdownDistance = 0.6f;
    double lastRepath = -9999;
    engine::Vector3 targetPoint{0, 0, 0};
    engine::Vector3 targetDirection{0, 0, 0};
    script::LuaFunction _onReachTarget;
    script::LuaFunction _onCompleteFindpath;
    bool needStopPathFind = false;
    std::array<int32_t, 8> acrossPoint{};
    bool isPlayRunAnim = false;
    Message playAnimationMsg{std::string("PLAY_ANIMATION")};
    std::vector<engine::Vector3> m_pathTEST;
};

}  // namespace kv
