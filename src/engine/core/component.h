#pragma once

#include "engine/core/invoke_scheduler.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include <cstdint>
#include <functional>
#include <type_traits>

namespace kv::engine {

class SceneObject;
class Transform;

/// Which per-frame handlers a component type overrides; the engine visits a component only in those passes, so
/// idle components cost nothing per frame. The pause handler is listed the same way, though it runs only when the
/// application is paused or resumed.
enum FrameHandler : uint8_t {
    kNoFrameHandler = 0,
    kUpdateHandler = 1,
    kLateUpdateHandler = 2,
    kFixedUpdateHandler = 4,
    kStartHandler = 8,
    kApplicationPauseHandler = 16,
};

/// Behaviour attached to a scene object. The engine calls the handlers: OnCreate when added, OnEnable and
/// OnDisable as it becomes active and enabled or stops being so, OnStart before its first frame, the frame
/// handlers each frame, and OnDestroy when it is destroyed at the end of a frame. An exception from a handler is
/// logged and the engine goes on with the next.
class Component : public Object {
public:
    ~Component() override;

    SceneObject& sceneObject() const { return *m_sceneObject; }
    Transform& transform() const;
    const std::string& name() const override;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, and its scene object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Destroys this component at the end of the frame.
    void Destroy();

    /// Starts a routine owned by this component; it ends when the component is destroyed or inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    /// Calls back once, after delaySeconds of scaled game time. Timed calls end with the component.
    InvokeId Invoke(float delaySeconds, std::function<void()> callback);
    /// Calls back after delaySeconds and then every periodSeconds of scaled game time; the period must be above 0.
    InvokeId InvokeRepeating(float delaySeconds, float periodSeconds, std::function<void()> callback);
    /// Cancels every timed call of this component, or one of them.
    void CancelInvoke();
    void CancelInvoke(InvokeId id);
    bool IsInvoking() const;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// The application was paused (its window minimised, or a phone's app sent to the background) or resumed;
    /// called at the start of the next frame on every active and enabled component whose type overrides it.
    virtual void OnApplicationPause(bool /*paused*/) {}

    /// The frame passes this component takes part in; set by AddComponent from the overrides of its type.
    uint8_t frameHandlers() const { return m_frameHandlers; }

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class Scene;
    friend class Cloner;
    SceneObject* m_sceneObject = nullptr;
    bool m_enabled = true;
    bool m_started = false;
    bool m_enabledCalled = false;  // OnEnable ran without a matching OnDisable
    uint8_t m_frameHandlers = kNoFrameHandler;
};

/// The frame handlers that type T overrides, found at compile time. An override anywhere between Component and
/// T counts.
template <class T>
constexpr uint8_t FrameHandlersOf() {
    static_assert(std::is_base_of_v<Component, T>);
    uint8_t handlers = kNoFrameHandler;
    if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) handlers |= kUpdateHandler;
    if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>) handlers |= kLateUpdateHandler;
    if constexpr (!std::is_same_v<decltype(&T::OnFixedUpdate), void (Component::*)()>) handlers |= kFixedUpdateHandler;
    if constexpr (!std::is_same_v<decltype(&T::OnStart), void (Component::*)()>) handlers |= kStartHandler;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>)
        handlers |= kApplicationPauseHandler;
    return handlers;
}

}  // namespace kv::engine
