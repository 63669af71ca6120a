/*
 * Passes a component's calls on to its scene object and to the current engine's scene, routines
 * and invocations. Routines and delayed calls are registered with the component as owner, which is
 * how the calls without an id or handle find all of them. Methods that go through m_sceneObject
 * need the component linked to an object first.
 */
#include "engine/core/component.h"

#include "base/error.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace kv::engine {
namespace {
constexpr float kShortestInvokePeriod = 0.00001f;
}

Component::~Component() = default;

Transform& Component::transform() const { return m_sceneObject->transform(); }

const std::string& Component::name() const { return m_sceneObject->name(); }

bool Component::IsActiveAndEnabled() const { return m_enabled && m_sceneObject->activeInHierarchy(); }

// An unchanged flag returns early, so activation is refreshed only on a real change.
void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    m_sceneObject->RefreshActivation();
}

void Component::Destroy() {
    if (IsDestroying()) return;
    if (this == m_sceneObject->m_transform) {  // a transform goes only with its object
        m_sceneObject->Destroy();
        return;
    }
    // Marked before it is queued, so a repeated Destroy returns at the top and the component is
    // queued once.
    MarkDestroying();
    Engine::Current().scene().QueueDestroy(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Current().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Current().routines().Stop(handle); }

// The due time is absolute: at time 12 a delay of 3 gives 15. The period of 0 marks a single call.
InvokeId Component::Invoke(float delaySeconds, std::function<void()> callback) {
    auto& engine = Engine::Current();
    return engine.invocations().Add(*this, engine.time().time() + delaySeconds, 0, std::move(callback));
}

InvokeId Component::InvokeRepeating(float delaySeconds, float periodSeconds, std::function<void()> callback) {
    // Written as a negated >= so that NaN is refused along with zero and negative periods.
    if (!(periodSeconds >= kShortestInvokePeriod))
        throw Error("the period of a repeating call on {} must be at least {} s", name(), kShortestInvokePeriod);
    auto& engine = Engine::Current();
    return engine.invocations().Add(*this, engine.time().time() + delaySeconds, periodSeconds, std::move(callback));
}

void Component::CancelInvoke() { Engine::Current().invocations().CancelAll(*this); }

void Component::CancelInvoke(InvokeId id) { Engine::Current().invocations().Cancel(id); }

bool Component::IsInvoking() const { return Engine::Current().invocations().Has(*this); }

void Component::StopAllRoutines() { Engine::Current().routines().StopAll(*this); }

}  // namespace kv::engine
