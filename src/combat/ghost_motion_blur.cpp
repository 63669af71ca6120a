/*
 * Makes fading after-images of a body and recycles the objects that show them. CreateGhosts reads
 * the times, takes a ghost from the idle list or builds one, gives it a material, timing and
 * shape, and places it under a shared container. The ghost then fades and drifts in its own update
 * and calls its owner's Retire when its time is up, which puts it back on the idle list. The trail
 * functions share these lists and helpers, but place ghosts along saved transforms and measure
 * their age against persistenceDuration.
 */
#include "combat/ghost_motion_blur.h"

#include "base/log.h"
#include "base/text.h"
#include "combat/float_text.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "framework/core/util_log.h"

#include <cmath>

namespace kv {

namespace {

constexpr const char* kGhostShader = "ShaderLevel/SL_More/SL_02_Ghost";

float Now() { return static_cast<float>(engine::Engine::Current().time().time()); }

/// What every ghost component of the running client shares: the templates and the container.
struct GhostShared {
    std::vector<engine::MaterialPtr> templates;
    engine::Ref<engine::Transform> container;
};

// Both fields sit in one engine service, so every GhostMotionBlur works with the same templates
// and container.
GhostShared& Shared() { return engine::Engine::Current().Service<GhostShared>(); }

// Resolves a handle to an object that may still be used: null when the handle is empty, and also
// once destruction has begun.
template <class T>
T* Live(const engine::Ref<T>& ref) {
    T* object = ref.get();
    return object && !object->IsDestroying() ? object : nullptr;
}

}  // namespace

// ---- MotionBlurGhost ----

void MotionBlurGhost::OnCreate() {
    trans = engine::Ref<engine::Transform>(transform());
    m_rRenderer = sceneObject().GetComponent<engine::Renderer>();
    m_rMeshFilter = sceneObject().GetComponent<engine::MeshFilter>();
}

void MotionBlurGhost::SetMaterial(const engine::MaterialPtr& templateMaterial) {
    if (m_rMaterial || !templateMaterial) return;
    // The copy is needed because each ghost fades by writing the colour of its material; on a
    // shared template all ghosts would fade together. Later calls return early, so a recycled
    // ghost keeps its first template.
    m_rMaterial = std::make_shared<engine::Material>(*templateMaterial, templateMaterial->name());
    if (!m_rRenderer) m_rRenderer = sceneObject().GetComponent<engine::Renderer>();
    if (auto* renderer = m_rRenderer.get()) renderer->SetSharedMaterial(m_rMaterial);
}

void MotionBlurGhost::Init(GhostMotionBlur& owner) { ownerMotionBlur = engine::Ref<GhostMotionBlur>(owner); }

void MotionBlurGhost::Spawn(engine::Vector3 vel, float lfTime, float moving, engine::Color col) {
    spawnTime = Now();
    lifeTime = lfTime;
    moveTime = moving;
    velocity = vel;
    initCol = col;
    if (m_rMaterial) m_rMaterial->SetColor(col);
    // The dot product is the squared speed, so the limit is 0.1 units per second: a speed of 0.05
    // gives 0.0025 and stands still, 0.2 gives 0.04 and moves.
    isMoving = glm::dot(vel, vel) > 0.01f;
}

void MotionBlurGhost::SetOpacity(float a) {
    // Scales the alpha of initCol, not the material's present one, so repeated calls do not
    // compound. A starting alpha of 0.3 at opacity 0.5 gives 0.15.
    if (m_rMaterial) m_rMaterial->SetColor(engine::Color(initCol.r, initCol.g, initCol.b, initCol.a * a));
}

void MotionBlurGhost::Show() {
    if (auto* renderer = m_rRenderer.get(); renderer && !renderer->enabled()) renderer->SetEnabled(true);
}

const engine::MeshPtr& MotionBlurGhost::BakedMesh() {
    if (!m_bakedMesh) m_bakedMesh = std::make_shared<engine::Mesh>(sceneObject().name());
    return m_bakedMesh;
}

void MotionBlurGhost::UpdateMeshUV(const engine::Mesh& mesh) {
    auto* filter = m_rMeshFilter.get();
    if (!filter || !filter->sharedMesh || filter->sharedMesh.get() == &mesh) return;
    if (filter->sharedMesh != m_bakedMesh) return;  // a shown mesh is the owner's; only the own one is written
    filter->sharedMesh->SetUV(mesh.uv());
}

void MotionBlurGhost::OnUpdate() {
    UpdateGhostsAlpha();
    // The alpha step may have retired the ghost, which deactivates its object; a retired ghost
    // must not drift on.
    if (!sceneObject().activeSelf()) return;
    UpdateGhostsPos();
}

void MotionBlurGhost::UpdateGhostsAlpha() {
    const float f = (Now() - spawnTime) / lifeTime;
    // Written as a negation so that NaN ends the ghost too: a lifetime of 0 in the very moment of
    // spawning gives 0 / 0, which f >= 1 would let through.
    if (!(f < 1)) {
        if (auto* owner = Live(ownerMotionBlur)) {
            owner->Retire(*this);
        } else {
            sceneObject().Destroy();  // nobody will use it again
        }
        return;
    }
    SetOpacity(1 - f);
}

void MotionBlurGhost::UpdateGhostsPos() {
    if (!isMoving) return;
    transform().Translate(velocity * engine::Engine::Current().time().deltaTime());
    // Tested after the step, so the frame that crosses moveTime still moves in full. With a
    // lifetime of 1 and a moving time of 0.4 the ghost then stands still and fades for the
    // remaining 0.6 s.
    if (Now() - spawnTime >= moveTime) isMoving = false;
}

void MotionBlurGhost::OnDestroy() {
    m_bakedMesh.reset();
    m_rMaterial.reset();
}

// ---- GhostMotionBlur ----

const std::vector<engine::MaterialPtr>& GhostMotionBlur::ghostMat() {
    auto& shared = Shared();
    if (shared.templates.empty()) {
        auto shader = engine::Shader::Find(kGhostShader);
        // The order matters: CreateGhosts picks an entry by career, and the trail mode takes entry
        // 0. These colours are only starting values, since Spawn overwrites the colour in the
        // ghost's copy.
        const engine::Color colors[] = {
            {1, 1, 1, 0.3f}, {0.27450982f, 0.14901961f, 0.65882355f, 1}, {1, 1, 1, 0.3f}, {1, 1, 1, 0.3f}};
        for (const auto& color : colors) {
            auto material = std::make_shared<engine::Material>(shader, "Ghost");
            material->SetColor(color);
            shared.templates.push_back(std::move(material));
        }
    }
    return shared.templates;
}

engine::Transform& GhostMotionBlur::ghostContainer() {
    auto& shared = Shared();
    if (auto* live = Live(shared.container); live && !live->sceneObject().IsDestroying()) return *live;
    auto& container = engine::SceneObject::Create("GhostContainer");
    shared.container = engine::Ref<engine::Transform>(container.transform());
    return container.transform();
}

void GhostMotionBlur::OnCreate() {
    m_rTransform = engine::Ref<engine::Transform>(transform());
    // Called for its side effect, like ghostMat below: the container and the templates exist
    // before the first ghost is asked for.
    ghostContainer();
    m_rRenderer = sceneObject().GetComponent<engine::Renderer>();
    ghostMat();
    if (!m_rRenderer) log::Error("The motion blur cannot be apply on an object without renderer.");
    m_rMeshFilter = sceneObject().GetComponent<engine::MeshFilter>();
    // The skinned renderer is looked up only when there is no mesh filter, so a filter wins, as it
    // does in CurrentMesh. A missing part is only logged here; CreateGhosts later returns without
    // a ghost when it finds no renderer or no mesh.
    if (!m_rMeshFilter) m_rSmr = sceneObject().GetComponent<engine::SkinnedMeshRenderer>();
    if (!m_rMeshFilter && !m_rSmr)
        log::Error("The motion blur cannot be apply on an object without a mesh filter and skinnedMeshRender.");
}

void GhostMotionBlur::OnDisable() {
    for (auto& ghost : m_oActiveGhosts)
        if (auto* live = ghost.get()) live->Hide();
}

engine::MeshPtr GhostMotionBlur::CurrentMesh() const {
    if (auto* filter = m_rMeshFilter.get()) return filter->sharedMesh;
    if (auto* skinned = m_rSmr.get()) return skinned->sharedMesh;
    return nullptr;
}

// Drops unusable handles from the front of the idle list, then reuses the ghost that was retired
// longest ago, since Retire appends at the back. The result is never null and is already on the
// active list when it is returned.
MotionBlurGhost* GhostMotionBlur::TakeGhost() {
    while (!m_oDeadGhosts.empty() && !Live(m_oDeadGhosts.front())) m_oDeadGhosts.erase(m_oDeadGhosts.begin());
    if (!m_oDeadGhosts.empty()) {
        auto* ghost = m_oDeadGhosts.front().get();
        ghost->sceneObject().SetActive(true);
        m_oDeadGhosts.erase(m_oDeadGhosts.begin());
        m_oActiveGhosts.push_back(engine::Ref<MotionBlurGhost>(*ghost));
        return ghost;
    }
    auto& object = engine::SceneObject::Create(sceneObject().ToString() + "_Ghost");
    // The renderer and the filter go on first, because MotionBlurGhost::OnCreate looks both up and
    // the filter is not searched for again later.
    object.AddComponent<engine::MeshRenderer>();
    object.AddComponent<engine::MeshFilter>();
    auto& ghost = object.AddComponent<MotionBlurGhost>();
    m_oActiveGhosts.push_back(engine::Ref<MotionBlurGhost>(ghost));
    // Needed only for a new ghost: the idle list belongs to this component, so a recycled ghost
    // already has the right owner.
    ghost.Init(*this);
    return &ghost;
}

void GhostMotionBlur::CreateGhosts(engine::Vector3 vel, const std::string& timeParam, engine::Color col) {
    // The time text is read before a ghost is taken, so that a bad one leaves no stray ghost behind.
    auto parts = text::Split(timeParam, ',');
    // "0.5,0.2" fades for 0.5 s and moves for 0.2 s; "0.5" alone uses 0.5 for both.
    auto life = parts.empty() ? std::nullopt : FloatOf(parts[0]);
    if (!life) return;
    auto moving = parts.size() > 1 ? FloatOf(parts[1]) : life;
    if (!moving) return;
    const float lifetime = *life;
    const float movingTime = *moving;

    auto* renderer = Live(m_rRenderer);
    auto mesh = CurrentMesh();
    // Remembered so that TakeCareOfParametersUpdate does not take this mesh for a change.
    m_rLastSetMeshToGhost = mesh;
    if (!renderer || !mesh) return;
    auto* ghost = TakeGhost();
    const auto& templates = ghostMat();
    // Clamped while still signed, because career 0 would give -1 and turn into a huge index.
    // Career 1 gives entry 0, career 4 entry 3, and career 9 also entry 3.
    const size_t index = static_cast<size_t>(std::clamp(career - 1, 0, static_cast<int32_t>(templates.size()) - 1));
    // Must come before Spawn, which writes the colour into the ghost's material and skips that
    // when there is none.
    ghost->SetMaterial(templates[index]);
    ghost->Spawn(vel, lifetime, movingTime, col);

    auto& ghostTransform = ghost->transform();
    ghostTransform.SetParent(&transform(), false);
    GiveCurrentShape(*ghost, mesh);
    ghostTransform.SetParent(&ghostContainer(), false);
    // Set last, so that the parent changes above cannot alter where the ghost ends up.
    ghostTransform.SetPosition(renderer->transform().position());
    ghostTransform.SetRotation(renderer->transform().rotation());
}

void GhostMotionBlur::GiveCurrentShape(MotionBlurGhost& ghost, const engine::MeshPtr& mesh) {
    auto* filter = ghost.m_rMeshFilter.get();
    if (!filter) return;
    if (auto* skinned = Live(m_rSmr)) {
        // Each ghost bakes into its own mesh; with a shared one, every new pose would also reshape
        // the ghosts already left behind.
        skinned->BakeMesh(*ghost.BakedMesh());
        filter->sharedMesh = ghost.BakedMesh();
    } else {
        filter->sharedMesh = mesh;
    }
}

void GhostMotionBlur::Retire(MotionBlurGhost& ghost) {
    const engine::Ref<MotionBlurGhost> ref(ghost);
    std::erase(m_oActiveGhosts, ref);
    // A second entry for the same ghost would let TakeGhost hand it out twice.
    if (std::find(m_oDeadGhosts.begin(), m_oDeadGhosts.end(), ref) == m_oDeadGhosts.end()) m_oDeadGhosts.push_back(ref);
    ghost.sceneObject().SetActive(false);
}

// ---- trail mode ----

GhostMotionBlur::TransformSave GhostMotionBlur::TransformSave::Save(const engine::Transform& transform, float time) {
    return {transform.position(), transform.rotation(), transform.lossyScale(), time};
}

void GhostMotionBlur::TransformSave::Load(engine::Transform& transform) const {
    auto* parent = transform.parent();
    // Without a parent the local scale is the world scale, so lossyScale can be written as it is.
    // Under a parent scaled by 2, a saved scale of 1 would come out as 2.
    transform.SetParent(nullptr, true);
    transform.SetLocalScale(lossyScale);
    transform.SetParent(parent, true);
    transform.SetPosition(position);
    transform.SetRotation(rotation);
}

void GhostMotionBlur::TransformSave::Load(engine::Transform& transform, const TransformSave& other, float t) const {
    Load(transform);
    // Replaces the position set by Load: t 0 gives this save's and t 1 the other's, so x 0 and x 4
    // at t 0.25 give x 1.
    transform.SetPosition(glm::mix(position, other.position, t));
}

void GhostMotionBlur::UpdateTransformHistory() {
    const auto step = localVelocity * engine::Engine::Current().time().deltaTime();
    // Older entries drift before the new one is appended, so the newest stays exactly at the body.
    if (step != engine::Vector3(0))
        for (auto& save : m_oTransformHistory) save.position += step;
    m_oTransformHistory.push_back(TransformSave::Save(transform(), Now()));
    // The oldest entry goes only when the one after it is also past the duration, so the path
    // still reaches back the full time. With a duration of 0.4, ages 0.6, 0.5 and 0.1 become 0.5
    // and 0.1; the last two entries are always kept.
    while (m_oTransformHistory.size() >= 3 && Now() - m_oTransformHistory[1].saveTime > persistenceDuration)
        m_oTransformHistory.erase(m_oTransformHistory.begin());
}

void GhostMotionBlur::PlaceGhost(MotionBlurGhost& ghost, const TransformSave& save, float now) {
    GiveCurrentShape(ghost, CurrentMesh());
    ghost.SetMaterial(ghostMat()[0]);
    // SetOpacity multiplies this alpha, so opacity is the strength of a ghost of age 0. At age 0.1
    // of 0.4 the ghost shows three quarters of it.
    ghost.initCol = engine::Color(1, 1, 1, opacity);
    auto& ghostTransform = ghost.transform();
    ghostTransform.SetParent(&ghostContainer(), false);
    save.Load(ghostTransform);
    ghost.Show();
    const float age = now - save.saveTime;
    if (age >= persistenceDuration)
        Retire(ghost);
    else
        ApplyGhostFade(ghost, age / persistenceDuration);
}

// Expects the history oldest first and walks it from the newest entry back, passing over entries
// until a full step of time has gathered. A duration of 0.4 and a quality of 25 give a step of
// 0.016 s. Fewer than two entries place nothing.
void GhostMotionBlur::PlaceAlong(const std::vector<TransformSave>& history, float now) {
    const float step = persistenceDuration / static_cast<float>(std::max(quality, 1));
    size_t index = 0;
    float gathered = 0;
    for (size_t i = history.size(); i-- > 1;) {
        gathered += history[i].saveTime - history[i - 1].saveTime;
        if (gathered < step) continue;
        gathered = 0;
        // Counts the ghosts due by the age of this entry, at least one. With a step of 0.016, an
        // entry 0.05 s old and no ghost placed yet, floor(3.125) + 1 gives 4; with two placed
        // already it gives 2.
        const auto due = static_cast<size_t>(
            std::max(0.0f, std::floor((now - step * static_cast<float>(index) - history[i].saveTime) / step)) + 1);
        for (size_t n = 0; n < due && index < static_cast<size_t>(quality); ++n, ++index) {
            // Active ghosts are reused in list order; another is taken only when the list is too
            // short or the entry is no longer usable.
            MotionBlurGhost* ghost = index < m_oActiveGhosts.size() ? Live(m_oActiveGhosts[index]) : TakeGhost();
            if (!ghost) ghost = TakeGhost();
            PlaceGhost(*ghost, history[i], now);
        }
    }
}

void GhostMotionBlur::UpdateGhosts() {
    auto* renderer = Live(m_rRenderer);
    if (!renderer || !renderer->enabled()) return;
    const float now = Now();
    // World mode reads the recorded history, so UpdateTransformHistory has to run for it; local
    // mode builds its two points from the present transform.
    if (movementMode == EMotionBlurMode::World) {
        PlaceAlong(m_oTransformHistory, now);
        return;
    }
    auto start = TransformSave::Save(transform(), now);
    auto end = start;
    end.position += localVelocity * persistenceDuration;
    // Dated back by the full duration, which makes it the older point; it is therefore passed
    // first to PlaceAlong.
    end.saveTime = now - persistenceDuration;
    PlaceAlong({end, start}, now);
}

void GhostMotionBlur::UpdateGhostsAlpha() {
    const float now = Now();
    auto active = m_oActiveGhosts;  // retiring edits the list
    for (auto& ref : active) {
        auto* ghost = Live(ref);
        if (!ghost) continue;
        const float age = now - ghost->spawnTime;
        if (age >= persistenceDuration)
            Retire(*ghost);
        else
            ApplyGhostFade(*ghost, age / persistenceDuration);
    }
}

void GhostMotionBlur::HideUnusedGhost() {
    for (auto& ref : m_oDeadGhosts)
        if (auto* ghost = Live(ref)) ghost->Hide();
}

void GhostMotionBlur::DestroyGhosts(size_t n) {
    // Keeps the erase below within the list: asking for 10 with 3 active destroys 3. They are
    // taken from the front and do not go to the idle list.
    n = std::min(n, m_oActiveGhosts.size());
    for (size_t i = 0; i < n; ++i)
        if (auto* ghost = Live(m_oActiveGhosts[i])) ghost->sceneObject().Destroy();
    m_oActiveGhosts.erase(m_oActiveGhosts.begin(), m_oActiveGhosts.begin() + static_cast<std::ptrdiff_t>(n));
}

void GhostMotionBlur::TakeCareOfParametersUpdate() {
    auto mesh = CurrentMesh();
    if (mesh != m_rLastSetMeshToGhost) {
        Util::Log("Change Mesh");
        for (auto& ref : m_oActiveGhosts)
            if (auto* ghost = Live(ref)) ghost->SetMeshToGhost(mesh);
        m_rLastSetMeshToGhost = mesh;
    }
    // The request stays pending while the body has no mesh, so it is carried out once there is
    // one.
    if (m_bUpdateMeshUVRequested && mesh) {
        for (auto& ref : m_oActiveGhosts)
            if (auto* ghost = Live(ref)) ghost->UpdateMeshUV(*mesh);
        m_bUpdateMeshUVRequested = false;
    }
}

void GhostMotionBlur::SetLayerRecursively(engine::SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (auto* child : object.transform().children()) SetLayerRecursively(child->sceneObject(), layer);
}

}  // namespace kv
