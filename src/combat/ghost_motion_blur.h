#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kv::engine {
class MeshFilter;
class Renderer;
class SkinnedMeshRenderer;
}  // namespace kv::engine

namespace kv {

class GhostMotionBlur;

enum class EMotionBlurMode : int32_t { World = 0, Local = 1 };
enum class EFadeInType : int32_t { Linear = 0, Circular = 1, Exponential = 2 };

/// One after-image: a frozen copy of a body's shape that drifts for a while and fades out, then waits, hidden, on
/// its owner's idle list to be used again. It lives under the shared "GhostContainer" object.
class MotionBlurGhost final : public engine::Component {
public:
    static constexpr std::string_view kName = "MotionBlurGhost";

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    /// Takes its own copy of a template material, once per ghost.
    void SetMaterial(const engine::MaterialPtr& templateMaterial);
    void Init(GhostMotionBlur& owner);
    void Spawn(engine::Vector3 vel, float lfTime, float moveTime, engine::Color col);
    void SetOpacity(float a);
    void SetMeshToGhost(const engine::MeshPtr&) {}
    void Show();
    void Hide() {}
    /// Copies the texture coordinates of a mesh into the ghost's own.
    void UpdateMeshUV(const engine::Mesh& mesh);
    void ApplyGhostFade(float f) { SetOpacity(1 - f); }
    /// The ghost's own mesh, into which a skinned body's pose is baked; made on first use.
    const engine::MeshPtr& BakedMesh();

    float lifeTime = 1;
    float moveTime = 1;
    engine::Ref<GhostMotionBlur> ownerMotionBlur;
    engine::Ref<engine::Renderer> m_rRenderer;
    engine::Ref<engine::MeshFilter> m_rMeshFilter;
    engine::MaterialPtr m_rMaterial;
    float spawnTime = 0;
    engine::Vector3 velocity{0};
    bool isMoving = false;
    engine::Ref<engine::Transform> trans;
    engine::Color initCol{1, 1, 1, 1};

private:
    void UpdateGhostsAlpha();
    void UpdateGhostsPos();

    engine::MeshPtr m_bakedMesh;
};

/// Leaves after-images of the renderer on its object: each `CreateGhosts` call makes one ghost in the body's
/// current pose, placed where the body is, moving at a world velocity for its moving time and fading over its
/// lifetime. Ghost objects are recycled through an idle list and keep their material copy.
///
/// The trail mode (a history of transforms along which ghosts are placed each frame) is driven by its caller;
/// the component has no per-frame step of its own.
class GhostMotionBlur final : public engine::Component {
public:
    static constexpr std::string_view kName = "GhostMotionBlur";

    /// A saved transform of the trail mode.
    struct TransformSave {
        engine::Vector3 position{0};
        engine::Quaternion rotation{1, 0, 0, 0};
        engine::Vector3 lossyScale{1};
        float saveTime = 0;

        static TransformSave Save(const engine::Transform& transform, float time);
        /// Puts the transform back (the scale while it is detached from its parent).
        void Load(engine::Transform& transform) const;
        /// Puts the transform at the position between this save and another, with this one's rotation and scale.
        void Load(engine::Transform& transform, const TransformSave& other, float t) const;
    };

    void OnCreate() override;
    void OnDisable() override;

    /// Makes one ghost: vel a world velocity, timeParam "lifetime" or "lifetime,moving time" in seconds, col its
    /// colour. A time text with a part that is no number makes none.
    void CreateGhosts(engine::Vector3 vel, const std::string& timeParam, engine::Color col);

    // Trail mode.
    void UpdateTransformHistory();
    void UpdateGhosts();
    void UpdateGhostsAlpha();
    void HideUnusedGhost();
    void DestroyGhosts(size_t n);
    void TakeCareOfParametersUpdate();
    void RequestMeshUVUpdate() { m_bUpdateMeshUVRequested = true; }
    void ApplyGhostFade(MotionBlurGhost& ghost, float f) { ghost.SetOpacity(1 - f); }
    static void SetLayerRecursively(engine::SceneObject& object, int layer);

    /// A retired ghost moves from the active to the idle list.
    void Retire(MotionBlurGhost& ghost);

    /// The four ghost templates shared by every instance, made once on the ghost shader.
    static const std::vector<engine::MaterialPtr>& ghostMat();
    /// The shared parent of every ghost; made again when it went with its scene.
    static engine::Transform& ghostContainer();

    EMotionBlurMode movementMode = EMotionBlurMode::World;
    float persistenceDuration = 0.4f;
    float createGhostLag = 0.2f;
    int32_t quality = 25;
    float opacity = 1;
    EFadeInType fadeType = EFadeInType::Circular;
    engine::Vector3 localVelocity{0};
    engine::Vector3 offset{0};
    bool createGhost = false;

    engine::Ref<engine::Renderer> m_rRenderer;
    engine::Ref<engine::MeshFilter> m_rMeshFilter;
    engine::Ref<engine::SkinnedMeshRenderer> m_rSmr;
    engine::Ref<engine::Transform> m_rTransform;
    std::vector<engine::Ref<MotionBlurGhost>> m_oActiveGhosts;
    std::vector<engine::Ref<MotionBlurGhost>> m_oDeadGhosts;
    std::vector<TransformSave> m_oTransformHistory;
    engine::MeshPtr m_rLastSetMeshToGhost;
    bool m_bUpdateMeshUVRequested = false;
    int32_t career = 1;
    float lastGhostTime = 0;

private:
    engine::MeshPtr CurrentMesh() const;
    /// An idle ghost woken up, or a new one.
    MotionBlurGhost* TakeGhost();
    /// Gives the ghost the body's shape of now: a skinned body's pose baked into the ghost's own mesh, or the
    /// body's mesh itself.
    void GiveCurrentShape(MotionBlurGhost& ghost, const engine::MeshPtr& mesh);
    /// Shows the ghost at a saved transform, with the body's current shape, and fades it by its age.
    void PlaceGhost(MotionBlurGhost& ghost, const TransformSave& save, float now);
    void PlaceAlong(const std::vector<TransformSave>& history, float now);
};

}  // namespace kv
