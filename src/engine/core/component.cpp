#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace kv::engine {

Component::~Component() = default;

Transform& Component::transform() const { return m_sceneObject->transform(); }

const std::string& Component::name() const { return m_sceneObject->name(); }

bool Component::IsActiveAndEnabled() const { return m_enabled && m_sceneObject->activeInHierarchy(); }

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
    MarkDestroying();
    Engine::Current().scene().QueueDestroy(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Current().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Current().routines().Stop(handle); }

void Component::StopAllRoutines() { Engine::Current().routines().StopAll(*this); }

}  // namespace kv::engine
