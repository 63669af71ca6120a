/*
 * Maintains the parent-child tree and each transform's placement. The local position, rotation and
 * scale are the source; the world matrix is a cache, rebuilt on demand through the parents.
 * Setters therefore mark the whole subtree dirty, while batch posing delays that marking to one
 * later walk. A transform is listed either in its parent's children or in the scene's roots, and
 * SetParent moves it between them.
 */
#include "engine/core/transform.h"

#include "base/error.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace kv::engine {

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    // Checked before anything changes, so a throw leaves the tree intact. A cycle would make the
    // walks up the parents endless.
    if (parent && (parent == this || parent->IsChildOf(*this)))
        throw Error("cannot put {} under itself or its own child", name());
    // Read while the old parent is still linked; afterwards these would give the placement under
    // the new one.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    auto& scene = Engine::Current().scene();
    if (m_parent)
        DetachFromParent();
    else
        scene.RemoveRoot(*this);
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(this);
    else
        scene.AddRoot(*this);
    if (worldPositionStays) {
        // Undo the new parent's placement so that the world placement stays.
        SetRotation(worldRotation);
        // The world setters convert through m_parent, so they work only after the new parent is
        // set.
        SetPosition(worldPosition);
        const Vector3 parentScale = parent ? parent->lossyScale() : Vector3(1);
        // World scale 6 under a parent scale of -2 gives 6 / 2 * -1 = -3, and -3 * -2 is 6 again.
        // The lower bound avoids dividing by zero; an axis where the parent's scale is 0 ends up
        // 0.
        m_localScale = worldScale / glm::max(glm::abs(parentScale), Vector3(1e-6f)) * glm::sign(parentScale);
    }
    // Needed even when the local values stay the same, since the new parent changes the world
    // matrix.
    MarkDirty();
    // The new ancestors may be active where the old ones were not, or the reverse.
    sceneObject().RefreshActivation();
}

void Transform::DetachFromParent() {
    if (!m_parent) return;
    std::erase(m_parent->m_children, this);
    m_parent = nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    auto slash = path.find('/');
    auto first = path.substr(0, slash);
    for (auto* child : m_children) {
        if (child->sceneObject().IsDestroying() || child->name() != first) continue;
        if (slash == std::string_view::npos) return child;
        // Siblings may share a name, so when the rest of the path is not below this one, the next
        // is tried.
        if (auto* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

size_t Transform::GetSiblingIndex() const {
    if (!m_parent) {
        auto& roots = Engine::Current().scene().roots();
        return static_cast<size_t>(std::find(roots.begin(), roots.end(), this) - roots.begin());
    }
    auto& siblings = m_parent->m_children;
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(size_t index) {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    std::erase(siblings, this);
    // The index counts among the remaining siblings: moving A to 1 in A, B, C gives B, A, C.
    // Larger values are clamped to the end, which SetAsLastSibling relies on.
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
    OnTransformChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(SIZE_MAX); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* at = this; at; at = at->m_parent)
        if (at == &ancestor) return true;
    return false;
}

void Transform::SetLocalPosition(const Vector3& position) {
    m_localPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    m_localRotation = glm::normalize(rotation);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& scale) {
    m_localScale = scale;
    MarkDirty();
}

void Transform::SetLocalPose(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    SetLocalPoseUnmarked(position, rotation, scale);
    MarkPosedBelow();
}

// Leaves the cached world matrices stale until MarkPosedBelow runs from this transform or one
// above it. Many poses can so be set first and marked in a single walk.
void Transform::SetLocalPoseUnmarked(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    m_localPosition = position;
    m_localRotation = glm::normalize(rotation);
    m_localScale = scale;
    m_posePending = true;
}

void Transform::MarkPosedBelow(bool aboveMoved) {
    const bool moved = aboveMoved || m_posePending;
    m_posePending = false;
    if (moved) {
        m_worldDirty = true;
        OnTransformChanged();
    }
    // Goes on below unmoved transforms too, because a pending pose may lie deeper.
    for (auto* child : m_children) child->MarkPosedBelow(moved);
}

void Transform::MarkDirty() {
    m_worldDirty = true;
    OnTransformChanged();
    for (auto* child : m_children) child->MarkDirty();
}

const Matrix4& Transform::localToWorldMatrix() const {
    if (m_worldDirty) {
        // Applies scale, then rotation, then translation: with scale 2 and position x = 1, the
        // local point x = 1 lands at 2 + 1 = 3 in the parent's space.
        Matrix4 local = glm::translate(Matrix4(1), m_localPosition) * glm::mat4_cast(m_localRotation) *
                        glm::scale(Matrix4(1), m_localScale);
        m_worldMatrix = m_parent ? m_parent->localToWorldMatrix() * local : local;
        m_worldDirty = false;
    }
    return m_worldMatrix;
}

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

// Multiplies the local rotations up the chain instead of reading the matrix, whose axes also carry
// scale.
Quaternion Transform::rotation() const {
    Quaternion rotation = m_localRotation;
    for (const Transform* at = m_parent; at; at = at->m_parent) rotation = at->m_localRotation * rotation;
    return rotation;
}

// A per-axis product that ignores rotations between the levels, so it is not exact when a rotated
// child has an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    Vector3 scale = m_localScale;
    for (const Transform* at = m_parent; at; at = at->m_parent) scale *= at->m_localScale;
    return scale;
}

void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(m_parent ? Vector3(glm::inverse(m_parent->localToWorldMatrix()) * Vector4(position, 1))
                              : position);
}

void Transform::SetRotation(const Quaternion& rotation) {
    // With the parent turned 90 degrees about an axis and 120 wanted about the same axis, the
    // local turn is 30.
    SetLocalRotation(m_parent ? glm::inverse(m_parent->rotation()) * rotation : rotation);
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 direction = target - position();
    // A target at the transform's own position gives no direction, and normalizing a zero vector
    // would yield NaN; the rotation stays as it is.
    if (glm::length(direction) < 1e-6f) return;
    SetRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

void Transform::Rotate(const Vector3& eulerDegrees) {
    // Multiplying on the right turns about the transform's own axes, not the parent's.
    SetLocalRotation(m_localRotation * EulerToQuaternion(eulerDegrees));
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return Vector3(localToWorldMatrix() * Vector4(point, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(point, 1));
}

}  // namespace kv::engine
