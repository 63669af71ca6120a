/*
 * Deforms a mesh by its bones on the CPU and draws the result. UpdatePose writes the posed
 * vertices into m_posed in world space, and the box, the draw items and the baked copy are all
 * taken from there, so each of them calls it first. The pose is cached, which means a visibility
 * test followed by drawing computes it once unless something moved in between.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include "engine/render/render_system.h"

#include <algorithm>

namespace kv::engine {
namespace {

/// The weights a vertex keeps at a number of bones: the heaviest ones, scaled to sum to one.
std::array<float, 4> KeptWeights(const BoneWeight& weight, int bones) {
    std::array<int, 4> order{0, 1, 2, 3};
    if (bones >= 4) {  // all of them: nothing to choose
        float sum = 0;
        std::array<float, 4> all{};
        for (int i = 0; i < 4; ++i) sum += all[i] = std::max(weight.weight[i], 0.0f);
        if (sum > 0)
            for (auto& w : all) w /= sum;
        return all;
    }
    // Results stay in the vertex's original slots so that they still match boneIndex. Weights
    // {0.1, 0.5, 0.3, 0.1} with two bones keep slots 1 and 2, which sum to 0.8, and give {0,
    // 0.625, 0.375, 0}.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return weight.weight[a] > weight.weight[b]; });
    std::array<float, 4> kept{0, 0, 0, 0};
    float sum = 0;
    for (int i = 0; i < bones; ++i) {
        kept[order[i]] = std::max(weight.weight[order[i]], 0.0f);
        sum += kept[order[i]];
    }
    if (sum > 0)
        for (auto& w : kept) w /= sum;
    return kept;
}

}  // namespace

void SkinnedMeshRenderer::Describe(ComponentTypeBuilder<SkinnedMeshRenderer>& type) {
    DescribeRenderer(type);
    type.Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
        .Field("bones", &SkinnedMeshRenderer::bones)
        .Field("rootBone", &SkinnedMeshRenderer::rootBone)
        .Field("quality", &SkinnedMeshRenderer::quality);
}

// A fixed quality is used as the bone count itself. Auto follows the render system's quality
// setting, or uses four bones when there is no system.
int SkinnedMeshRenderer::bonesPerVertex() const {
    if (quality != SkinQuality::Auto) return static_cast<int>(quality);
    auto* system = RenderSystem::Find();
    return system ? static_cast<int>(system->quality().skinWeights) : 4;
}

// Returns false, leaving the last pose untouched, when there is no mesh or it has no vertices;
// callers must then not use m_posed.
bool SkinnedMeshRenderer::UpdatePose() const {
    if (!sharedMesh || sharedMesh->vertices().empty()) return false;
    const Mesh& source = *sharedMesh;
    const auto& bindposes = source.bindposes();
    const Matrix4 own = transform().localToWorldMatrix();
    m_scratch.resize(bindposes.size());
    // The bind poses set the number of matrices: bones beyond them are ignored, and a short bone
    // list counts as missing bones. Each product takes a vertex from the mesh's space through its
    // bone into the world.
    for (size_t i = 0; i < bindposes.size(); ++i) {
        Transform* bone = i < bones.size() ? bones[i].get() : nullptr;
        // A missing bone holds its vertices where the renderer's own placement puts them.
        m_scratch[i] = bone ? bone->localToWorldMatrix() * bindposes[i] : own;
    }
    const int kept = std::clamp(bonesPerVertex(), 1, 4);
    // The pose is computed again only when a bone, the placement, the mesh or the bone count changed.
    if (m_posedVersion == source.version() && m_posedOwn == own && m_scratch == m_boneMatrices && m_posedBones == kept)
        return true;
    // Swapping keeps both buffers allocated, so comparing poses on each call does not allocate
    // while the bone count is steady.
    m_boneMatrices.swap(m_scratch);
    m_posedVersion = source.version();
    m_posedOwn = own;
    m_posedBones = kept;
    const size_t count = source.vertices().size();
    auto& vertices = m_posed.mutableVertices();
    auto& normals = m_posed.mutableNormals();
    vertices.resize(count);
    normals.resize(count);
    // Without one weight entry per vertex, or without bind poses, the mesh moves rigidly with the
    // renderer's own matrix.
    const bool weighted = source.boneWeights().size() == count && !m_boneMatrices.empty();
    const bool hasNormals = source.normals().size() == count;
    for (size_t v = 0; v < count; ++v) {
        Matrix4 skin = own;
        if (weighted) {
            const BoneWeight& weight = source.boneWeights()[v];
            auto weights = KeptWeights(weight, kept);
            skin = Matrix4(0);
            for (int k = 0; k < 4; ++k) {
                if (weights[k] <= 0) continue;
                // An index out of range uses the nearest valid bone. The upper limit is at least 0
                // because weighted requires a non-empty matrix list.
                auto bone = static_cast<size_t>(
                    std::clamp(weight.boneIndex[k], 0, static_cast<int>(m_boneMatrices.size()) - 1));
                skin += m_boneMatrices[bone] * weights[k];
            }
        }
        vertices[v] = Vector3(skin * Vector4(source.vertices()[v], 1));
        normals[v] = hasNormals ? glm::normalize(glm::mat3(skin) * source.normals()[v]) : Vector3(0, 1, 0);
    }
    if (m_posed.uv().size() != source.uv().size()) m_posed.SetUV(source.uv());
    if (m_posed.colors().size() != source.colors().size()) m_posed.SetColors(source.colors());
    if (m_posed.uv2().size() != source.uv2().size()) m_posed.SetUV2(source.uv2());
    for (size_t s = 0; s < source.subMeshCount(); ++s)
        if (m_posed.triangles(s) != source.triangles(s)) m_posed.SetTriangles(source.triangles(s), s);
    // Vertices and normals were written in place through the mutable accessors, so the mesh has to
    // be told that it changed.
    m_posed.MarkChanged();
    return true;
}

// Writes the current pose into the given mesh in this renderer's local space, undoing the world
// placement that m_posed carries. With nothing to pose, the mesh is cleared.
void SkinnedMeshRenderer::BakeMesh(Mesh& mesh) {
    if (!UpdatePose()) {
        mesh.Clear();
        return;
    }
    const Matrix4 toLocal = transform().worldToLocalMatrix();
    const glm::mat3 normalToLocal = glm::mat3(toLocal);
    std::vector<Vector3> vertices(m_posed.vertices().size()), normals(m_posed.normals().size());
    for (size_t i = 0; i < vertices.size(); ++i) vertices[i] = Vector3(toLocal * Vector4(m_posed.vertices()[i], 1));
    for (size_t i = 0; i < normals.size(); ++i) normals[i] = glm::normalize(normalToLocal * m_posed.normals()[i]);
    mesh.SetVertices(std::move(vertices));
    mesh.SetNormals(std::move(normals));
    mesh.SetUV(sharedMesh->uv());
    mesh.SetUV2(sharedMesh->uv2());
    mesh.SetColors(sharedMesh->colors());
    for (size_t s = 0; s < sharedMesh->subMeshCount(); ++s) mesh.SetTriangles(sharedMesh->triangles(s), s);
}

// The posed box needs no further transform, as the vertices are already in the world. Without a
// pose it is an empty box at the object's position.
Bounds SkinnedMeshRenderer::bounds() const {
    if (!UpdatePose()) return {transform().position(), {0, 0, 0}};
    return m_posed.bounds();
}

void SkinnedMeshRenderer::CollectDraws(const DrawContext& context, std::vector<DrawItem>& out) {
    if (!UpdatePose()) return;
    // The identity is passed as the model matrix because the object's placement is already in the
    // vertices; passing it again would apply it twice.
    AddMeshItems(m_posed, Matrix4(1), context, out);
}

}  // namespace kv::engine
