/*
 * Turns the fields of each collider kind into a Bullet collision shape at the object's scale.
 * ShapeOutdated compares the current numbers with those of the last build, and BuildShape records
 * them before it asks the kind's MakeShape for a new shape. A kind that cannot make one returns
 * null with a reason, which is logged, and the collider then stays without a shape until a number
 * changes. Mesh and terrain colliders keep the buffers their shapes read, so those buffers must
 * stay untouched while the shape exists.
 */
#include "engine/physics/collider.h"

#include "base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kv::engine {

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Lets a pointer sit in a ShapeKey, where it is only compared and never turned back into a
// pointer.
double Address(const void* pointer) { return static_cast<double>(reinterpret_cast<uintptr_t>(pointer)); }
// The thinnest a box may be: a box of no thickness along one axis is a plane that rays must still hit.
constexpr float kThinnest = 1e-4f;
}  // namespace

// Defined here because deleting the shape needs the full Bullet type, which the header only
// declares.
Collider::Collider() = default;
Collider::~Collider() = default;

Rigidbody* Collider::attachedRigidbody() const {
    auto* body = sceneObject().GetComponent<Rigidbody>();
    // A disabled rigid body counts as none.
    return body && body->IsActiveAndEnabled() ? body : nullptr;
}

void Collider::OnEnable() { PhysicsWorld::Current().Refresh(sceneObject()); }

void Collider::OnDisable() {
    // Looks the world up instead of assuming it, since a collider may be disabled when there is no
    // physics world; then there is nothing to refresh.
    if (auto* world = Engine::Current().FindService<PhysicsWorld>()) world->Refresh(sceneObject());
}

// Compared bit for bit, so that a value that is not a number counts as unchanged and is reported once.
template <class T>
bool SameBits(const T& a, const T& b) {
    // Zero and minus zero differ in their bits, so going from one to the other causes a rebuild.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool Collider::ShapeOutdated(const Vector3& scale) const {
    const ShapeKey key = ShapeParameters();
    // m_built rather than m_shape tells whether a build took place: a failed build leaves no shape
    // but must not be tried, and logged, again with the same numbers.
    return !m_built || m_builtTrigger != isTrigger || !SameBits(m_builtScale, scale) ||
           !SameBits(m_builtCenter, center) || !SameBits(m_builtParameters, key);
}

void Collider::BuildShape(const Vector3& scale) {
    // The old shape goes first, because MakeShape refills the vertex, index or height buffers that
    // a mesh or terrain shape still points into.
    m_shape.reset();
    // Back to zero for the kinds that build around their own origin; the terrain's MakeShape sets
    // its own offset.
    m_shapeOffset = Vector3(0);
    m_built = true;
    m_builtScale = scale;
    m_builtCenter = center;
    m_builtTrigger = isTrigger;
    m_builtParameters = ShapeParameters();
    std::string problem;
    if (!Finite(center))
        problem = "its centre is not a number";
    else if (!Finite(scale))
        problem = "its object's scale is not a number";
    else
        m_shape = MakeShape(scale, problem);
    if (!m_shape)
        log::Error("{} of {} is degenerate ({}); it takes no part in physics", kind(), sceneObject().name(), problem);
}

// ---- box, sphere, capsule ----

void BoxCollider::Describe(ComponentTypeBuilder<BoxCollider>& type) {
    DescribeCommon(type);
    type.Field("size", &BoxCollider::size);
}

Collider::ShapeKey BoxCollider::ShapeParameters() const { return {size.x, size.y, size.z, 0, 0, 0}; }

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vector3& scale, std::string& problem) {
    // The absolute value lets a mirrored object keep a valid box: size 2 at scale -3 gives a half
    // extent of 3.
    const Vector3 half = glm::abs(size * scale) * 0.5f;
    if (!Finite(half)) {
        problem = "its size is not a number";
        return nullptr;
    }
    // Only a box with no extent on all three axes is refused. A flat one such as size (1, 0, 1)
    // passes and gets half extents (0.5, 0.0001, 0.5).
    if (half.x <= 0 && half.y <= 0 && half.z <= 0) {
        problem = "its size is zero";
        return nullptr;
    }
    auto box = std::make_unique<btBoxShape>(
        btVector3(std::max(half.x, kThinnest), std::max(half.y, kThinnest), std::max(half.z, kThinnest)));
    box->setMargin(0);  // the box keeps its full extent; rays hit its faces exactly
    return box;
}

void SphereCollider::Describe(ComponentTypeBuilder<SphereCollider>& type) {
    DescribeCommon(type);
    type.Field("radius", &SphereCollider::radius);
}

Collider::ShapeKey SphereCollider::ShapeParameters() const { return {radius, 0, 0, 0, 0, 0}; }

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vector3& scale, std::string& problem) {
    const Vector3 magnitude = glm::abs(scale);
    const float scaled = radius * std::max({magnitude.x, magnitude.y, magnitude.z});
    // Written as a negated comparison so that a radius that is not a number fails too.
    if (!(scaled > 0) || !std::isfinite(scaled)) {
        problem = "its radius is not above 0";
        return nullptr;
    }
    return std::make_unique<btSphereShape>(scaled);
}

void CapsuleCollider::Describe(ComponentTypeBuilder<CapsuleCollider>& type) {
    DescribeCommon(type);
    type.Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

Collider::ShapeKey CapsuleCollider::ShapeParameters() const {
    return {radius, height, static_cast<double>(direction), 0, 0, 0};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vector3& scale, std::string& problem) {
    // Must come before the scale is read, since direction serves as an index into it below.
    if (direction < 0 || direction > 2) {
        problem = "its direction is not 0, 1 or 2";
        return nullptr;
    }
    const Vector3 magnitude = glm::abs(scale);
    // The larger scale of the two axes across the capsule widens it. With direction 1, radius 0.5,
    // height 2 and scale (1, 2, 3), across is 3, the scaled radius 1.5, the scaled height 4, and
    // the centres of the caps lie 4 - 3 = 1 apart. A height below twice the radius gives distance
    // 0, a sphere.
    const float across = std::max(magnitude[(direction + 1) % 3], magnitude[(direction + 2) % 3]);
    const float scaledRadius = radius * across;
    const float scaledHeight = height * magnitude[direction];
    if (!(scaledRadius > 0) || !std::isfinite(scaledRadius) || !std::isfinite(scaledHeight)) {
        problem = "its radius is not above 0";
        return nullptr;
    }
    // The height counts the caps; the shape wants the distance between their centres.
    const float between = std::max(0.0f, scaledHeight - 2 * scaledRadius);
    switch (direction) {
        case 0: return std::make_unique<btCapsuleShapeX>(scaledRadius, between);
        case 2: return std::make_unique<btCapsuleShapeZ>(scaledRadius, between);
        // Bullet's plain capsule stands along y, which is direction 1.
        default: return std::make_unique<btCapsuleShape>(scaledRadius, between);
    }
}

// ---- mesh ----

void MeshCollider::Describe(ComponentTypeBuilder<MeshCollider>& type) {
    DescribeCommon(type);
    type.Field("sharedMesh", &MeshCollider::sharedMesh).Field("convex", &MeshCollider::convex);
}

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

Collider::ShapeKey MeshCollider::ShapeParameters() const {
    // The mesh enters the key by its address and its two counts; having no mesh gives zeros.
    return {Address(sharedMesh.get()),
            convex ? 1.0 : 0.0,
            sharedMesh ? static_cast<double>(sharedMesh->vertices.size()) : 0,
            sharedMesh ? static_cast<double>(sharedMesh->indices.size()) : 0,
            0,
            0};
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const Vector3& scale, std::string& problem) {
    // The former shape is already gone here, so nothing refers to this data any more.
    m_meshData.reset();
    if (!sharedMesh || sharedMesh->indices.size() < 3 || sharedMesh->indices.size() % 3 != 0) {
        problem = "it has no whole triangles";
        return nullptr;
    }
    const auto& mesh = *sharedMesh;
    m_vertices.clear();
    for (const auto& vertex : mesh.vertices) {
        // The scale is worked into the vertices themselves, so the shape needs no scaling of its
        // own.
        const Vector3 scaled = vertex * scale;
        if (!Finite(scaled)) {
            problem = "a vertex is not a number";
            return nullptr;
        }
        m_vertices.insert(m_vertices.end(), {scaled.x, scaled.y, scaled.z});
    }
    m_indices.clear();
    for (uint32_t index : mesh.indices) {
        // Bullet reads vertices by these indices without checking them. With 4 vertices, index 4
        // is refused.
        if (index >= mesh.vertices.size()) {
            problem = "a triangle names a vertex it does not have";
            return nullptr;
        }
        m_indices.push_back(static_cast<int>(index));
    }
    if (convex) {
        // The hull copies its points, unlike the triangle mesh below.
        auto hull = std::make_unique<btConvexHullShape>(m_vertices.data(), static_cast<int>(mesh.vertices.size()),
                                                        static_cast<int>(3 * sizeof(float)));
        // Bullet's default margin would pad the hull outwards.
        hull->setMargin(0);
        return hull;
    }
    // This only points into m_vertices and m_indices, which must neither grow nor move from here
    // on.
    m_meshData = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(m_indices.size() / 3), m_indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(mesh.vertices.size()), m_vertices.data(), static_cast<int>(3 * sizeof(float)));
    return std::make_unique<btBvhTriangleMeshShape>(m_meshData.get(), true);
}

// ---- terrain ----

void TerrainCollider::Describe(ComponentTypeBuilder<TerrainCollider>& type) {
    DescribeCommon(type);
    type.Field("columns", &TerrainCollider::columns)
        .Field("rows", &TerrainCollider::rows)
        .Field("cellSize", &TerrainCollider::cellSize)
        .Field("heights", &TerrainCollider::heights);
}

void TerrainCollider::SetHeights(int columnCount, int rowCount, Vector2 spacing, std::vector<double> values) {
    columns = columnCount;
    rows = rowCount;
    cellSize = spacing;
    heights = std::move(values);
    // Changes the key even when the new heights land at the same address with the same count.
    ++m_heightsVersion;
}

Collider::ShapeKey TerrainCollider::ShapeParameters() const {
    return {static_cast<double>(columns),
            static_cast<double>(rows),
            cellSize.x,
            cellSize.y,
            Address(heights.data()) + static_cast<double>(heights.size()),
            static_cast<double>(m_heightsVersion)};
}

std::unique_ptr<btCollisionShape> TerrainCollider::MakeShape(const Vector3& scale, std::string& problem) {
    // The counts are widened before they are multiplied, so a large grid cannot overflow an int.
    if (columns < 2 || rows < 2 || heights.size() != static_cast<size_t>(columns) * static_cast<size_t>(rows)) {
        problem = "it needs at least 2 by 2 heights, columns times rows of them";
        return nullptr;
    }
    if (!(cellSize.x > 0) || !(cellSize.y > 0) || !std::isfinite(cellSize.x) || !std::isfinite(cellSize.y)) {
        problem = "its cell size is not above 0";
        return nullptr;
    }
    // The shape reads these floats in place, so they are a member. The check below runs on them
    // rather than on the doubles, and so covers the values the shape will use.
    m_samples.assign(heights.begin(), heights.end());
    if (!std::all_of(m_samples.begin(), m_samples.end(), [](float h) { return std::isfinite(h); })) {
        problem = "a height is not a number";
        return nullptr;
    }
    const auto [low, high] = std::minmax_element(m_samples.begin(), m_samples.end());
    const float lowest = *low, highest = *high;
    auto shape = std::make_unique<btHeightfieldTerrainShape>(columns, rows, m_samples.data(), 1.0f, lowest, highest, 1,
                                                             PHY_FLOAT, false);
    // The grid lies in x and z, so cellSize.y is the spacing along z, while the heights take only
    // the object's y scale.
    const Vector3 spacing(cellSize.x * scale.x, scale.y, cellSize.y * scale.z);
    shape->setLocalScaling(btVector3(spacing.x, spacing.y, spacing.z));
    // The shape is centred on its bounds; the grid starts at the object's origin.
    m_shapeOffset =
        Vector3((columns - 1) * spacing.x * 0.5f, (lowest + highest) * 0.5f * spacing.y, (rows - 1) * spacing.z * 0.5f);
    return shape;
}

}  // namespace kv::engine
