#pragma once

#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"

#include <cstdint>

namespace kv::engine {

enum class SkinQuality : uint8_t { Auto = 0, Bone1 = 1, Bone2 = 2, Bone4 = 4 };

/// Draws a mesh bent by bones: each vertex follows up to four bones by its weights, two when the quality (or,
/// with Auto, the quality settings) asks for two. The pose is computed on the processor when the renderer is
/// drawn, its box is asked for or its pose is baked, and only when a bone or the placement moved.
class SkinnedMeshRenderer final : public Renderer {
public:
    static void Describe(ComponentTypeBuilder<SkinnedMeshRenderer>& type);

    MeshPtr sharedMesh;
    std::vector<Ref<Transform>> bones;  // one per bind pose of the mesh
    Ref<Transform> rootBone;
    SkinQuality quality = SkinQuality::Auto;

    /// Writes the current pose into a mesh, in this renderer's local space.
    void BakeMesh(Mesh& mesh);
    /// The number of bones a vertex follows now.
    int bonesPerVertex() const;

    Bounds bounds() const override;
    void CollectDraws(const DrawContext& context, std::vector<DrawItem>& out) override;

private:
    /// Brings the posed mesh, in world space, up to date; false when there is nothing to pose.
    bool UpdatePose() const;

    mutable Mesh m_posed{"pose"};
    mutable std::vector<Matrix4> m_boneMatrices, m_scratch;
    mutable Matrix4 m_posedOwn{0};
    mutable uint64_t m_posedVersion = 0;
    mutable int m_posedBones = 0;
};

// The names of the enumerations above that component fields hold, for the component reference.
inline constexpr EnumName kSkinQualityNames[] = {{0, "Auto"}, {1, "Bone1"}, {2, "Bone2"}, {4, "Bone4"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<SkinQuality> = kSkinQualityNames;

}  // namespace kv::engine
