#pragma once

#include "engine/core/component.h"

#include <memory>
#include <vector>

namespace kv::engine {

class SceneObject;

/// Every live scene object and the frame passes over their components. Only components whose type overrides a
/// frame handler are in that handler's list, so idle objects cost nothing per frame.
class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    ~Scene();

    /// The root objects, in the order they became roots.
    const std::vector<Transform*>& roots() const { return m_roots; }
    size_t objectCount() const { return m_objects.size(); }

    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    /// Tells every active and enabled component whose type handles it that the application paused or resumed.
    void RunApplicationPause(bool paused);
    /// Destroys what was marked for destruction this frame, children first, with OnDisable and OnDestroy.
    void FlushDestroyed();
    /// Destroys every object not kept across scene changes (at the end of the frame).
    void DestroyAllButKept();
    /// Destroys everything now; the engine calls it when it stops.
    void Clear();

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;
    SceneObject& Adopt(std::unique_ptr<SceneObject> object);
    void Register(Component& component);
    void QueueDestroy(SceneObject& object);
    void QueueDestroy(Component& component);
    void AddRoot(Transform& transform);
    void RemoveRoot(Transform& transform);
    void DestroyNow(SceneObject& object);
    static void RunDestroyHandlers(Component& component);
    template <class Handler>
    void RunPass(std::vector<Component*>& list, Handler handler);

    std::vector<std::unique_ptr<SceneObject>> m_objects;
    std::vector<Transform*> m_roots;
    std::vector<Component*> m_updateList, m_lateList, m_fixedList, m_pauseList;
    std::vector<Component*> m_pendingStart;
    std::vector<Ref<SceneObject>> m_destroyObjects;
    std::vector<Ref<Component>> m_destroyComponents;
    // Emptied buffers kept for the next frame: freeing large ones each frame makes the allocator sweep all
    // its small free blocks, a cost that grows with the number of objects.
    std::vector<Component*> m_spareStart;
    std::vector<Ref<SceneObject>> m_spareDestroyObjects;
    std::vector<Ref<Component>> m_spareDestroyComponents;
    bool m_listsNeedCompaction = false;
};

/// Calls a handler, logging an exception instead of letting it through; the frame goes on with the next handler.
void CallGuarded(const Object& target, const char* handlerName, void (Component::*handler)(), Component& component);

}  // namespace kv::engine
