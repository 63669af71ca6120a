#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

#include <vector>

namespace kv::engine {

/// Position, rotation and scale of a scene object, relative to its parent's; every scene object has exactly one,
/// made with it. Parenting lives here: children are kept in order.
class Transform : public Component {
public:
    Transform() = default;

    Transform* parent() const { return m_parent; }
    /// Moves this object under a new parent (null: a root). With worldPositionStays the world placement is kept.
    /// Refuses, with kv::Error, a parent that is this object or one of its descendants.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return m_children; }
    size_t childCount() const { return m_children.size(); }
    Transform* GetChild(size_t index) const { return index < m_children.size() ? m_children[index] : nullptr; }
    /// The direct or deeper child at a path of names separated by '/', or null.
    Transform* Find(std::string_view path) const;
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform& ancestor) const;

    const Vector3& localPosition() const { return m_localPosition; }
    const Quaternion& localRotation() const { return m_localRotation; }
    const Vector3& localScale() const { return m_localScale; }
    void SetLocalPosition(const Vector3& position);
    void SetLocalRotation(const Quaternion& rotation);
    void SetLocalScale(const Vector3& scale);
    /// All three local values at once, so that the children are marked for a new world matrix once.
    void SetLocalPose(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    /// Writes all three local values and leaves the marking to MarkPosedBelow(), for a writer of many poses below one
    /// transform (a clip player posing a skeleton): marking each pose at once would visit the bones below every
    /// posed bone again for each posed bone above them.
    void SetLocalPoseUnmarked(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    /// Whether a pose written with SetLocalPoseUnmarked() still waits to be marked.
    bool posePending() const { return m_posePending; }
    /// Marks, in one walk in order, each transform at or below this one whose pose waits to be marked, and all below
    /// it, for a new world matrix; each of them hears of the move once.
    void MarkPosedBelow() { MarkPosedBelow(false); }
    Vector3 localEulerAngles() const { return QuaternionToEuler(m_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerToQuaternion(degrees)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    Vector3 eulerAngles() const { return QuaternionToEuler(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(EulerToQuaternion(degrees)); }

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

    /// Turns so that forward points at the target, with up as near worldUp as it can.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3(0, 1, 0));
    void Translate(const Vector3& offset) { SetPosition(position() + offset); }
    void Rotate(const Vector3& eulerDegrees);

    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const { return glm::inverse(rotation()) * direction; }

protected:
    /// Called when this transform or an ancestor moved; rect transforms lay out again.
    virtual void OnTransformChanged() {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class Cloner;
    void MarkDirty();
    void MarkPosedBelow(bool aboveMoved);
    void DetachFromParent();

    // What marking a subtree reads and writes comes first, next to the local pose that animation writes, so that
    // walking many bones touches as few cache lines of each as it can; the world matrix is read far less often.
    Transform* m_parent = nullptr;  // engine-owned; both ends are unlinked before either is destroyed
    std::vector<Transform*> m_children;
    mutable bool m_worldDirty = true;
    bool m_posePending = false;
    Vector3 m_localPosition{0, 0, 0};
    Quaternion m_localRotation{1, 0, 0, 0};
    Vector3 m_localScale{1, 1, 1};
    mutable Matrix4 m_worldMatrix{1};
};

}  // namespace kv::engine
