/*
 * Turns a move request into walking. SearchPath hands the target to the seeker, whose callback
 * OnPathComplete claims the result, smooths it and sets canMove; from then on OnUpdate moves the
 * entity a step each frame until CalculateDirection finds the end and calls stopMove. SearchPath
 * clears canMove, so the entity stands still while a request is pending. Messages and script
 * callbacks sent on the way may remove the part, so removed is tested again before work that
 * follows them.
 */
#include "entities/parts/find_path_part.h"

#include "base/error.h"
#include "base/text.h"
#include "engine/core/engine.h"
#include "entities/entity_message_name.h"
#include "entities/message_body.h"
#include "entities/mono_entity.h"
#include "entities/navigation/astar_path.h"
#include "entities/util_terrain.h"
#include "framework/core/util_log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace kv {
namespace {

using engine::Vector3;
using M = EntityMsg;

constexpr float kMaxStep = 0.5f;  // world units a frame, as for walking

// Height is left out, so a slope between two points does not change when a waypoint counts as
// reached.
float XZDistance(const Vector3& a, const Vector3& b) { return std::hypot(b.x - a.x, b.z - a.z); }

double GameTime() { return engine::Engine::Current().time().time(); }

// Works on the value's text form, so table values and fields cut from a message go through the
// same check.
float ParseFloat(const script::Value& value, std::string_view what) {
    const std::string text = value.ToString();
    auto parsed = text::ParseNumber(text);
    if (!parsed) throw Error("{}: \"{}\" is not a number", what, text);
    return RequireFinite(static_cast<float>(*parsed), what);
}

/// The cell of a path node: its position in whole units, by integer division of the thousandths.
std::pair<int, int> CellOf(const GridNodeRef& node) { return {node.position.x / 1000, node.position.z / 1000}; }

}  // namespace

FindPathPart::FindPathPart(const script::LuaTable& args, MonoEntity& entity)
    : m_tr(&entity.transform()), seeker(Util::PathFinding()) {
    SetEntity(entity);
    args.ForEach([this](const script::Value& key, const script::Value& value) {
        const auto* name = key.Get<std::string>();
        if (!name) return;
        if (*name == "speed") m_fSpeed = ParseFloat(value, "ENTITY_ADD_FINDPATH_PART");
        if (*name == "callback") {
            // A callback entry that is not a function leaves an empty handle, which stopMove
            // skips.
            const auto* function = value.Get<script::LuaFunction>();
            _onReachTarget = function ? *function : script::LuaFunction();
        }
    });
    lastFoundWaypointPosition = m_tr->position();
    // The callback captures this, so the returned id is kept for OnRemove to unregister it.
    m_pathListener = seeker.AddPathCallback([this](const std::shared_ptr<Path>& p) { OnPathComplete(p); });
}

void FindPathPart::OnRemove() {
    Part::OnRemove();
    seeker.RemovePathCallback(m_pathListener);
    _onReachTarget.Release();
    _onCompleteFindpath.Release();
}

// ---- messages ----

void FindPathPart::OnMessage(const Message& message) {
    if (!message.Name()) return;
    switch (LookupEntityMessage(*message.Name())) {
        case M::ENTITY_AUTO_MOVETO: {
            needStopPathFind = false;
            const auto fields = text::Split(BodyText(message.Body()), '|');
            // The body reads as x|z, for example "12.5|40". With fewer than two fields no search
            // starts; a field that is not a number raises an Error.
            if (fields.size() < 2) break;
            const float x = ParseFloat(fields[0], "ENTITY_AUTO_MOVETO");
            const float z = ParseFloat(fields[1], "ENTITY_AUTO_MOVETO");
            SearchPath({x, 0, z});
            break;
        }
        case M::ENTITY_CANCEL_AUTO_MOVETO:
            // The flag makes OnPathComplete drop a result still on its way, while stopMove(1) ends
            // a walk already under way and does nothing when there is none.
            needStopPathFind = true;
            stopMove(1);
            break;
        case M::ENTITY_CANCEL_RUN_ANIMATE_START: isPlayRunAnim = true; break;
        case M::ENTITY_CANCEL_RUN_ANIMATE_STOP: isPlayRunAnim = false; break;
        case M::ENTITY_COMPLETE_FINDPATH:
            if (const auto* function = message.Body().Get<script::LuaFunction>()) {
                // When the same function is sent again its handle is not released, because it is
                // stored again on the next line.
                if (_onCompleteFindpath && !(_onCompleteFindpath == *function)) _onCompleteFindpath.Release();
                _onCompleteFindpath = *function;
            } else if (_onCompleteFindpath) {
                _onCompleteFindpath.Release();
                _onCompleteFindpath = {};
            }
            break;
        case M::ENTITY_CHANGE_SPEED: m_fSpeed = ParseFloat(message.Body(), "ENTITY_CHANGE_SPEED"); break;
        default: break;
    }
}

// ---- requests ----

void FindPathPart::SearchPath(const Vector3& target) {
    // All state is set before StartPath, so a result delivered during that call would not be
    // overwritten.
    lastRepath = GameTime();
    canSearchAgain = false;
    canMove = false;
    seeker.StartPath(m_tr->position(), target);
}

void FindPathPart::OnPathComplete(const std::shared_ptr<Path>& p) {
    canSearchAgain = true;
    if (needStopPathFind) {
        needStopPathFind = false;
        return;
    }
    auto* ab = dynamic_cast<ABPath*>(p.get());
    if (!ab) throw Error("This function only handles ABPaths, do not use special path types");
    // The claim is balanced on both ways out: a failed path is released here, a good one is kept
    // in path and released when the next good one replaces it.
    p->Claim(this);
    if (p->error()) {
        OnSearchPathError();
        p->Release(this);
        return;
    }
    if (path) path->Release(this);
    path = p;
    currentWaypointIndex = 0;
    targetReached = false;
    // Set before ReportPath, so a script that cancels from the completion callback finds a walk to
    // stop. Smoothing must also come first, because ReportPath copies the rebuilt point list.
    canMove = true;
    floydPath(*ab);
    ReportPath(*ab);
}

// Points at x 1, z 2 and x 3, z 4 are reported as "1|2|3|4"; heights are not passed on.
void FindPathPart::ReportPath(const ABPath& p) {
    m_pathTEST = p.vectorPath;
    if (!_onCompleteFindpath) return;
    std::string text;
    for (const Vector3& point : m_pathTEST) {
        if (!text.empty()) text += '|';
        text += fmt::format("{}|{}", point.x, point.z);
    }
    _onCompleteFindpath(text);
}

// canMove lets each walk end only once: a further call with reason 0 or 1 returns early. Reason 2
// passes regardless, since SearchPath has already cleared canMove by the time a search fails.
void FindPathPart::stopMove(int reason) {
    if (canMove) {
        canMove = false;
        if (path) path->vectorPath.clear();
    } else if (reason != 2) {
        return;
    }
    m_MyEntity->SendMessageToPart(PartName::Animate,
                                  Message(std::string("PLAY_ANIMATION"), m_MyEntity->IdleAnimationName));
    m_MyEntity->SendMessageToPart(PartName::Move, Message(std::string("ENTITY_MOVE_OVER_CALLBACK")));
    if (!removed && _onReachTarget) _onReachTarget(reason);
}

// ---- smoothing ----

void FindPathPart::floydPath(ABPath& p) {
    // Repeated because a shortcut can leave nodes that a further pass is able to drop.
    while (floydPath(p.path) > 0) {
    }
    p.vectorPath.clear();
    for (const auto& node : p.path) p.vectorPath.push_back(node.position.ToVector());
}

int FindPathPart::floydPath(std::vector<GridNodeRef>& nodes) {
    if (nodes.empty()) return 0;
    int removedCount = 0;
    if (nodes.size() > 2) {
        auto stepBetween = [&nodes](size_t from) {
            return std::pair{nodes[from + 1].position.x - nodes[from].position.x,
                             nodes[from + 1].position.z - nodes[from].position.z};
        };
        auto reference = stepBetween(0);
        std::vector<bool> marked(nodes.size(), false);
        for (size_t i = 1; i + 1 < nodes.size(); ++i) {
            const auto step = stepBetween(i);
            // A node goes when the step into it equals the step out of it. For x, z of (0,0),
            // (1000,0), (2000,0), (2000,1000) the steps are (1000,0), (1000,0), (0,1000): node 1
            // is marked and the corner, node 2, stays. The first and last nodes are never marked.
            if (step == reference) marked[i] = true;
            reference = step;
        }
        size_t kept = 0;
        for (size_t i = 0; i < nodes.size(); ++i)
            if (!marked[i])
                nodes[kept++] = nodes[i];
            else
                ++removedCount;
        nodes.resize(kept);
    }
    size_t i = 0;
    while (i < nodes.size()) {
        bool shortcut = false;
        // Tries the farthest node first, so the first clear line removes the most. With i 0 and j
        // 3, nodes 1 and 2 are erased and both ends stay.
        for (size_t j = nodes.size() - 1; j > i; --j) {
            const auto [sx, sz] = CellOf(nodes[i]);
            const auto [ex, ez] = CellOf(nodes[j]);
            if (hasBarrier(sx, sz, ex, ez)) continue;
            nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(i + 1),
                        nodes.begin() + static_cast<std::ptrdiff_t>(j));
            removedCount += static_cast<int>(j - i - 1);
            i = j + 1;
            shortcut = true;
            break;
        }
        if (!shortcut) ++i;
    }
    return removedCount;
}

bool FindPathPart::hasBarrier(int startX, int startY, int endX, int endY) {
    if (startX == endX && startY == endY) return false;
    auto* host = Util::PathFinding().active();
    const GridGraph* grid = host ? host->grid() : nullptr;
    // Without an active grid every line counts as clear.
    if (!grid) return false;
    const engine::Vector2 p1(startX + 0.5f, startY + 0.5f), p2(endX + 0.5f, endY + 0.5f);
    float a = 0, b = 0;
    bool vertical = false;
    Util::getLineFuncArgs(p1, p2, a, b, vertical);
    auto touchesBlock = [&](float x, float y) {
        Util::getNodesUnderPoint(x, y, acrossPoint);
        for (size_t k = 0; k < acrossPoint.size(); k += 2) {
            // Nodes are stored row by row: with a width of 100, cell (3, 2) is node 203. An index
            // outside the list does not count as blocked.
            const int64_t index = int64_t{acrossPoint[k]} + int64_t{grid->width} * acrossPoint[k + 1];
            if (index >= 0 && index < static_cast<int64_t>(grid->nodes.size()) &&
                !grid->nodes[static_cast<size_t>(index)].Walkable())
                return true;
        }
        return false;
    };
    // Samples along the axis with the larger difference, so neighbouring samples lie at most one
    // cell apart on the other axis. From column 2 to 5 the samples are at x 2.5, 3, 4 and 5: the
    // first centre, then each column border crossed.
    if (std::abs(endX - startX) > std::abs(endY - startY)) {
        const int low = std::min(startX, endX), high = std::max(startX, endX);
        for (int g = low; g <= high; ++g) {
            const float x = g == low ? low + 0.5f : static_cast<float>(g);
            if (touchesBlock(x, a * x + b)) return true;
        }
    } else {
        const int low = std::min(startY, endY), high = std::max(startY, endY);
        for (int g = low; g <= high; ++g) {
            const float y = g == low ? low + 0.5f : static_cast<float>(g);
            // The division needs a slope other than zero. This branch spans at least as many rows
            // as columns, so a line that is not vertical has one.
            if (touchesBlock(vertical ? static_cast<float>(startX) : (y - b) / a, y)) return true;
        }
    }
    return false;
}

// ---- the frame step ----

void FindPathPart::OnUpdate() {
    if (!canMove) return;
    const Vector3 direction = CalculateDirection();
    // CalculateDirection may have ended the walk, or its messages may have removed the part, so
    // both are tested before anything moves.
    if (!canMove || removed) return;
    RotateTowards(targetDirection);
    // At speed 10 a frame of 0.1 s would give 1 unit and is cut to 0.5, so a slow frame causes no
    // long jump.
    const float step = std::clamp(engine::Engine::Current().time().deltaTime() * m_fSpeed, 0.0f, kMaxStep);
    const Vector3 position = m_tr->position();
    Vector3 next = m_tr->localPosition() + direction * step;
    if (XZDistance(position, next) > XZDistance(position, targetPoint)) next = targetPoint;
    m_tr->SetLocalPosition(next);
    if (m_MyEntity->GetPart(static_cast<int32_t>(PartName::Animate))) {
        playAnimationMsg.SetBody(m_MyEntity->RunAnimationName);
        m_MyEntity->SendMessageToPart(PartName::Animate, playAnimationMsg);
    }
}

bool FindPathPart::UpdateWaypoint(const Vector3& cur) {
    if (!path || path->vectorPath.empty()) {
        Util::LogWarning("no path");
        return false;
    }
    auto& points = path->vectorPath;
    // Steering needs a segment, so a single point gets the current position as its start.
    if (points.size() == 1) points.insert(points.begin(), cur);
    const int last = static_cast<int>(points.size()) - 1;
    // At least 1, because LookAhead also reads the point before the index.
    currentWaypointIndex = std::max(std::min(currentWaypointIndex, last), 1);
    // Stops at the last point, which is left to the tighter test in AtTheEnd, so the walk does not
    // end 2 units early.
    while (currentWaypointIndex < last && XZDistance(cur, points[currentWaypointIndex]) < pickNextWaypointDist) {
        lastFoundWaypointPosition = cur;
        lastFoundWaypointTime = GameTime();
        ++currentWaypointIndex;
    }
    return true;
}

Vector3 FindPathPart::LookAhead(const Vector3& cur) const {
    const auto& points = path->vectorPath;
    return CalculateTargetPoint(cur, points[currentWaypointIndex - 1], points[currentWaypointIndex]);
}

// The look-ahead point normally runs 1 unit in front and comes this close only when held at the
// path's last point. At 0.15 units before the end the distance is 0.15, within 0.2.
bool FindPathPart::AtTheEnd(const Vector3& cur, const Vector3& look) const {
    return currentWaypointIndex == static_cast<int>(path->vectorPath.size()) - 1 &&
           XZDistance(cur, look) <= endReachedDistance;
}

Vector3 FindPathPart::CalculateDirection() {
    const Vector3 cur = m_tr->position();
    const int remembered = currentWaypointIndex;
    if (!UpdateWaypoint(cur)) return Vector3(0.0f);
    Vector3 look = LookAhead(cur);
    look.y = Util::GetTerrainHeight(look.x, look.z, cur.y);
    targetPoint = look;
    targetDirection = targetPoint - cur;
    if (AtTheEnd(cur, targetPoint)) {
        if (!targetReached) {
            targetReached = true;
            stopMove(0);
        }
        return Vector3(0.0f);
    }
    // A new path starts at index 0 and UpdateWaypoint raises it to at least 1, so the first
    // waypoint is announced too, unless the walk ends at once.
    if (currentWaypointIndex != remembered) {
        m_MyEntity->SendMessageToPart(
            PartName::Move, Message(std::string("ENTITY_MOVE_CALLBACK"), path->vectorPath[currentWaypointIndex]));
        if (removed) return Vector3(0.0f);
    }
    const float length = glm::length(targetDirection);
    return length > 0 ? targetDirection / length : Vector3(0.0f);
}

Vector3 FindPathPart::CalculateVelocity(const Vector3& position) {
    if (!UpdateWaypoint(position)) return Vector3(0.0f);
    const Vector3 look = LookAhead(position);
    if (AtTheEnd(position, look)) {
        stopMove(0);
        return Vector3(0.0f);
    }
    const Vector3 toLook = look - position;
    const float distance = XZDistance(position, look);
    const float length = glm::length(toLook);
    const Vector3 direction = length > 0 ? toLook / length : Vector3(0.0f);
    const Vector3 forward = m_tr->rotation() * Vector3(0, 0, 1);
    // Facing the point from 0.3 units away at speed 10 gives 10 * 1 * 0.5 = 5. Facing away, the
    // first factor stays at 0.05, so the entity keeps creeping instead of stopping.
    float speed = m_fSpeed * std::max(glm::dot(direction, forward), minMoveScale) *
                  std::clamp(distance / slowdownDistance, 0.0f, 1.0f);
    // Never past the look-ahead point in one frame, at half the way to it.
    const float frameTime = engine::Engine::Current().time().deltaTime();
    if (frameTime > 0) speed = std::min(speed, distance / (2 * frameTime));
    return forward * speed;
}

void FindPathPart::OnSearchPathError() {
    if (_onCompleteFindpath) _onCompleteFindpath();
    if (!removed) stopMove(2);  // the callback may have removed the entity
}

// Projects p onto the segment, then moves ahead by what forwardLook leaves after the sideways
// offset. For a (0,0,0), b (4,0,0) and p (1,0,0.6), t is 0.25, the offset 0.6, ahead 0.4 and lookT
// 0.35, giving (1.4,0,0). An entity far off the line thus heads for the nearest point first.
Vector3 FindPathPart::CalculateTargetPoint(Vector3 p, Vector3 a, Vector3 b) const {
    a.y = p.y;
    b.y = p.y;
    const Vector3 segment = b - a;
    const float length = glm::length(segment);
    // Two points that coincide on the ground would otherwise cause a division by zero.
    if (length == 0) return a;
    const float t = std::clamp(glm::dot(p - a, segment) / (length * length), 0.0f, 1.0f);
    const Vector3 nearest = a + segment * t;
    const float ahead = std::clamp(forwardLook - glm::length(nearest - p), 0.0f, forwardLook);
    const float lookT = std::clamp(t + ahead / length, 0.0f, 1.0f);
    return a + segment * lookT;
}

void FindPathPart::RotateTowards(const Vector3& dir) {
    const Vector3 flat(dir.x, 0, dir.z);
    if (glm::length(flat) == 0) return;
    // The yaw is measured from +z and converted from radians to degrees: a direction along +x
    // gives 90.
    const engine::Quaternion look = engine::EulerToQuaternion({0, std::atan2(flat.x, flat.z) * 57.29578f, 0});
    // Turns by a share of the remaining angle: a frame of 0.02 s covers a tenth of it. The upper
    // limit of 1 keeps a long frame from turning past the goal.
    const float fraction = std::clamp(turningSpeed * engine::Engine::Current().time().deltaTime(), 0.0f, 1.0f);
    const engine::Quaternion turned = glm::slerp(m_tr->rotation(), look, fraction);
    const Vector3 forward = turned * Vector3(0, 0, 1);
    // Rebuilt from the yaw alone, so pitch and roll in the earlier rotation are dropped and the
    // entity stays upright.
    m_tr->SetRotation(engine::EulerToQuaternion({0, std::atan2(forward.x, forward.z) * 57.29578f, 0}));
}

}  // namespace kv
