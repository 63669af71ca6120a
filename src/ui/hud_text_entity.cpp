/*
 * Moves floating texts and interface toasts along the curves of their kind, which are read from
 * the scene's HUDRoot on every update rather than copied. HudTextEntity::Init sets the start
 * state, and OnUpdate then turns the target's world position into a viewport point of the scene
 * camera and from there into a place in the interface. UIMessageAnimation uses the same
 * definitions without cameras, drifting from the place where its object was created. Nothing moves
 * before Init or SetData has raised the running flag, and the end of the lifetime lowers it again.
 */
#include "ui/hud_text_entity.h"

#include "assets/asset_pool.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "entities/entity_manager.h"
#include "framework/core/facade.h"
#include "ui/hud_root.h"

namespace kv {

namespace {

// Kept as a double so that short differences stay exact late in a long session; callers narrow to
// float after subtracting.
double Now() { return engine::Engine::Current().time().realtimeSinceStartup(); }

/// The definition of a kind while the scene's root holds it, else null.
const HUDTextAnimationDefine* DefineOf(int kind) {
    auto* root = HUDRoot::Instance();
    if (!root || kind < 0 || kind >= static_cast<int>(root->animationDefineList.size())) return nullptr;
    return &root->animationDefineList[static_cast<size_t>(kind)];
}

// Linear per channel and not clamped: from 1 to 0, a c of 0.25 gives 0.75, and a curve that goes
// above 1 overshoots the end colour.
engine::Color Blend(const engine::Color& from, const engine::Color& to, float c) {
    return {from.r + (to.r - from.r) * c, from.g + (to.g - from.g) * c, from.b + (to.b - from.b) * c,
            from.a + (to.a - from.a) * c};
}

template <class T>
T* OwnOrFirstBelow(engine::SceneObject& object) {
    if (auto* own = object.GetComponent<T>()) return own;
    return object.GetComponentInChildren<T>(true);
}

}  // namespace

// Looked up afresh at each call, so a caller that keeps no copy follows a change of camera.
engine::Camera* SceneCamera() {
    auto* manager = AppFacade::Instance().GetManager<EntityManager>(ManagerName::Entity);
    auto* camera = manager ? manager->MainCamera() : nullptr;
    return camera ? camera->GetComponent<engine::Camera>() : nullptr;
}

void HudTextEntity::Describe(engine::ComponentTypeBuilder<HudTextEntity>& type) {
    type.Field("stay", &HudTextEntity::stay);
}

void HudTextEntity::Init(int kind, engine::Transform& tr, engine::Transform* targetTrans, engine::Camera* uicamera,
                         GameObjectPool* pool) {
    if (!HUDRoot::Instance()) throw Error("a floating text started before the scene's floating-text root");
    // Both checks that can raise come before the first change, so a failed start leaves the
    // object's earlier state as it was.
    const HUDTextAnimationDefine& define = HUDRoot::Instance()->Define(kind);
    ++m_useCount;
    goPool = pool;
    // Held for the whole use: a scene camera that changes later is picked up by the next Init.
    _cameraScene = SceneCamera();
    type = kind;
    cachedTransform = &tr;
    UICamera = uicamera;
    m_label = OwnOrFirstBelow<engine::Text>(sceneObject());
    m_image = OwnOrFirstBelow<engine::Image>(sceneObject());
    startTime = Now();
    deltaVecByVelocity = {0, 0, 0};
    targetTransform = targetTrans;
    if (m_label) m_label->SetColor(define.startColor);
    // A pooled object may still hold the point of its last use, and RefreshFollowPoint writes
    // nothing without a target and a camera.
    vec3_FollowWorldPoint = {0, 0, 0};
    RefreshFollowPoint();
    if (kind == 3)
        tr.SetLocalScale({1, 1, 1});
    else if (kind == 5)
        tr.SetLocalScale(HUDRoot::Instance()->Define(5).startScale);
    // With a base of one, the scale curve in OnUpdate sets the scale outright and does not
    // multiply startScale.
    initScale = {1, 1, 1};
    tr.SetLocalEulerAngles(define.startAngle);
    engine::Vector3 start{0, 0, 0};
    if (!define.followTarget && _cameraScene) start = vec3_FollowWorldPoint;
    // This sum is in viewport units: a target seen at (0.5, 0.6) with a startOffset of (0, 0.1)
    // starts at (0.5, 0.7), with its depth set to 0. A kind with followTarget starts from the
    // offset alone.
    const engine::Vector3 placed = start + define.startOffset;
    tr.SetPosition(ViewportToUiWorld({placed.x, placed.y, 0}));
    if (define.useRandomStartVelocity) {
        auto& random = engine::Engine::Current().Service<engine::Random>();
        velocity = {random.Range(define.minVelocity.x, define.maxVelocity.x),
                    random.Range(define.minVelocity.y, define.maxVelocity.y), 0};
    } else {
        velocity = {define.startVelocity.x, define.startVelocity.y, 0};
    }
    // Raised last, because OnUpdate relies on the transform and start time set above.
    hasInit = true;
}

engine::Vector3 HudTextEntity::ViewportToUiWorld(engine::Vector3 viewport) const {
    return UICamera ? UICamera->ViewportToWorldPoint(viewport) : viewport;
}

void HudTextEntity::RefreshFollowPoint() {
    // When the target or the camera is lost, the last point stands and the text finishes its
    // motion there.
    if (targetTransform && _cameraScene)
        vec3_FollowWorldPoint = _cameraScene->WorldToViewportPoint(targetTransform->position());
}

bool HudTextEntity::CheckIfDead() const {
    const auto* define = DefineOf(type);
    // A missing definition counts as dead, which lets OnUpdate dereference DefineOf right after
    // this check. Otherwise stay lengthens the life: started at 100 with a stay of 0.5 and a
    // lifeTime of 2, the text ends after 102.5.
    if (!define) return true;
    if (define->lifeTime <= 0) return false;
    return Now() - (startTime + stay) > define->lifeTime;
}

void HudTextEntity::OnUpdate() {
    if (!hasInit) return;
    if (CheckIfDead()) {
        DestoryThis();
        return;
    }
    const HUDTextAnimationDefine& define = *DefineOf(type);
    // Curve time counts from the start itself; stay delays the end but not the curves.
    const float t = static_cast<float>(Now() - startTime);
    RefreshFollowPoint();
    auto& tr = *cachedTransform;
    if (define.scale) tr.SetLocalScale(initScale * define.scaleCurve.Evaluate(t));
    if (define.changeColor) {
        const auto color = Blend(define.startColor, define.endColor, define.colorCurves.Evaluate(t));
        if (m_label) m_label->SetColor(color);
        if (m_image) m_image->SetColor(color);
    }
    if (define.offset && !define.followTarget) {
        // The curve offsets are added before the conversion, so they are in viewport units too.
        const engine::Vector3 v = engine::Vector3(vec3_FollowWorldPoint.x, vec3_FollowWorldPoint.y, 0) +
                                  define.startOffset +
                                  engine::Vector3(define.offsetX.Evaluate(t), define.offsetY.Evaluate(t), 0);
        tr.SetPosition(ViewportToUiWorld(v));
    }
    if (define.rotate)
        tr.SetLocalEulerAngles({define.rotateX.Evaluate(t), define.rotateY.Evaluate(t), define.rotateZ.Evaluate(t)});
    if (define.useVelocityType) {
        const float dt = engine::Engine::Current().time().deltaTime();
        // Speed changes before distance: from 5 upwards with gravity -10 and a step of 0.1,
        // velocity becomes 4 and the text rises by 0.4. Here startOffset is added after the
        // conversion, and this position replaces the one from the offset curves when a kind uses
        // both.
        velocity += engine::Vector3(0, define.gravity, 0) * dt;
        deltaVecByVelocity += velocity * dt;
        const auto p = ViewportToUiWorld(vec3_FollowWorldPoint) + deltaVecByVelocity + define.startOffset;
        tr.SetPosition({p.x, p.y, 0});
    }
}

void HudTextEntity::DestoryThis() {
    // Lowered first so that an object waiting in its pool does not move. The pool is found by the
    // object's name, so a renamed object would be destroyed instead of reused.
    hasInit = false;
    auto& object = sceneObject();
    if (object.IsDestroying()) return;
    if (AssetPool::Instance().HasPool(object.name()))
        AssetPool::Instance().Despawn(&object);
    else
        object.Destroy();
}

void UIMessageAnimation::OnCreate() {
    m_text = OwnOrFirstBelow<engine::Text>(sceneObject());
    // Taken once at creation, so a later SetData starts from the same place and not from where the
    // last drift ended.
    vec3InitPos = transform().position();
}

void UIMessageAnimation::SetData(int kind, const std::string& text) {
    // Checked before any change, so a bad kind leaves a running toast as it is. A good one
    // restarts the clock, even in mid-run.
    if (!DefineOf(kind)) throw Error("there is no floating-text kind {}", kind);
    iType = kind;
    if (m_text) m_text->SetText(text);
    fStartTime = Now();
    bHasInit = true;
}

void UIMessageAnimation::OnUpdate() {
    if (!bHasInit) return;
    const auto* define = DefineOf(iType);
    if (!define) return;
    const float t = static_cast<float>(Now() - fStartTime);
    if (define->lifeTime > 0 && t > define->lifeTime) {
        // The flag falls before the call, so the script may start the toast again from inside its
        // callback, and nothing of this object is touched after the call.
        bHasInit = false;
        if (funcCallback) funcCallback();
        return;
    }
    if (define->scale) transform().SetLocalScale(engine::Vector3(1, 1, 1) * define->scaleCurve.Evaluate(t));
    if (define->changeColor && m_text)
        m_text->SetColor(Blend(define->startColor, define->endColor, define->colorCurves.Evaluate(t)));
    // Offsets are added straight to the world position, with no viewport step, and depth is set to
    // 0.
    if (define->offset)
        transform().SetPosition(engine::Vector3(vec3InitPos.x, vec3InitPos.y, 0) + define->startOffset +
                                engine::Vector3(define->offsetX.Evaluate(t), define->offsetY.Evaluate(t), 0));
    if (define->rotate)
        transform().SetLocalEulerAngles(
            {define->rotateX.Evaluate(t), define->rotateY.Evaluate(t), define->rotateZ.Evaluate(t)});
}

}  // namespace kv
