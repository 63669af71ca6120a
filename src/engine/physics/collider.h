#pragma once

#include "engine/core/asset.h"
#include "engine/core/component_type.h"
#include "engine/physics/physic_material.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class btCollisionShape;
class btStridingMeshInterface;

namespace kv::engine {

class Rigidbody;

/// A solid or trigger volume of a scene object for ray casts, triggers and rigid bodies. It follows its object's
/// transform (position, rotation and scale); the colliders of one object, with its rigid body when it has one, act
/// as one body. Field changes take effect at the next physics step or query.
class Collider : public Component {
public:
    ~Collider() override;

    /// A trigger reports objects entering and leaving it and stops nothing.
    bool isTrigger = false;
    /// The shape's centre in the object's local axes.
    Vector3 center{0};
    /// The surface's friction and bounciness; none is the default material. The colliders of one object act as one
    /// body, which takes the material of the first of them that has one.
    std::shared_ptr<PhysicMaterial> sharedMaterial;

    /// The rigid body of the same object, when it has an active one.
    Rigidbody* attachedRigidbody() const;
    /// Triangle meshes and height fields, which report the triangle a ray hit rather than the collider.
    virtual bool concave() const { return false; }
    /// The collider's type name, for log lines.
    virtual const char* kind() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();
    template <class T>
    static void DescribeCommon(ComponentTypeBuilder<T>& type) {
        type.Field("isTrigger", static_cast<bool T::*>(&T::isTrigger))
            .Field("center", static_cast<Vector3 T::*>(&T::center))
            .Field("sharedMaterial", static_cast<std::shared_ptr<PhysicMaterial> T::*>(&T::sharedMaterial));
    }
    /// The numbers the shape is made from, to notice a change without allocating.
    using ShapeKey = std::array<double, 6>;
    virtual ShapeKey ShapeParameters() const = 0;
    /// The shape for these numbers at the object's scale; null, after a reason in `problem`, for a degenerate one.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale, std::string& problem) = 0;
    /// Where a shape that is not built around its own origin puts it, in the object's scaled axes.
    Vector3 m_shapeOffset{0};

private:
    friend class PhysicsWorld;
    /// Whether the numbers or the scale changed since the shape was made.
    bool ShapeOutdated(const Vector3& scale) const;
    /// Makes the shape for the current numbers; a degenerate one writes one line and leaves no shape.
    void BuildShape(const Vector3& scale);

    std::unique_ptr<btCollisionShape> m_shape;
    ShapeKey m_builtParameters{};
    Vector3 m_builtScale{0};
    Vector3 m_builtCenter{0};
    bool m_builtTrigger = false;
    bool m_built = false;
};

/// A box of `size` around the centre.
class BoxCollider final : public Collider {
public:
    static void Describe(ComponentTypeBuilder<BoxCollider>& type);
    const char* kind() const override { return "BoxCollider"; }
    Vector3 size{1, 1, 1};

protected:
    ShapeKey ShapeParameters() const override;
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale, std::string& problem) override;
};

/// A sphere of `radius` around the centre; the largest scale of the object scales it.
class SphereCollider final : public Collider {
public:
    static void Describe(ComponentTypeBuilder<SphereCollider>& type);
    const char* kind() const override { return "SphereCollider"; }
    float radius = 0.5f;

protected:
    ShapeKey ShapeParameters() const override;
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale, std::string& problem) override;
};

/// A capsule of `height` (end to end, caps included) along the axis `direction` (0 x, 1 y, 2 z).
class CapsuleCollider final : public Collider {
public:
    static void Describe(ComponentTypeBuilder<CapsuleCollider>& type);
    const char* kind() const override { return "CapsuleCollider"; }
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

protected:
    ShapeKey ShapeParameters() const override;
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale, std::string& problem) override;
};

/// Triangles for a mesh collider, in the object's local axes.
class CollisionMesh : public Asset {
public:
    CollisionMesh(std::string name, std::vector<Vector3> vertices, std::vector<uint32_t> indices)
        : Asset(std::move(name)), vertices(std::move(vertices)), indices(std::move(indices)) {}
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;  // three a triangle
};

/// The triangles of a mesh; with `convex`, their hull, which can move with a rigid body.
class MeshCollider final : public Collider {
public:
    static void Describe(ComponentTypeBuilder<MeshCollider>& type);
    const char* kind() const override { return "MeshCollider"; }
    MeshCollider();
    ~MeshCollider() override;
    std::shared_ptr<CollisionMesh> sharedMesh;
    bool convex = false;
    bool concave() const override { return !convex; }

protected:
    ShapeKey ShapeParameters() const override;
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale, std::string& problem) override;

private:
    std::vector<float> m_vertices;
    std::vector<int> m_indices;
    std::unique_ptr<btStridingMeshInterface> m_meshData;
};

/// Ground as a grid of heights: `columns` samples along x by `rows` along z, `cellSize` apart, starting at the
/// object's position; `heights` row by row (row 0 at the smallest z), in world units above the object.
class TerrainCollider final : public Collider {
public:
    static void Describe(ComponentTypeBuilder<TerrainCollider>& type);
    const char* kind() const override { return "TerrainCollider"; }
    int columns = 0;
    int rows = 0;
    Vector2 cellSize{1, 1};
    std::vector<double> heights;
    bool concave() const override { return true; }

    /// Sets the whole grid at once.
    void SetHeights(int columnCount, int rowCount, Vector2 spacing, std::vector<double> values);

protected:
    ShapeKey ShapeParameters() const override;
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale, std::string& problem) override;

private:
    std::vector<float> m_samples;
    uint32_t m_heightsVersion = 0;
};

}  // namespace kv::engine
