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

    bool following() const { return canMove; }
    float speed() const { return m_fSpeed; }
    const std::vector<engine::Vector3>& pathTEST() const { return m_pathTEST; }

private:
    engine::Vector3 CalculateDirection();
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
    bool canSearchAgain = true;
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
