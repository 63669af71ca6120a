/*
 * Owns the scene's objects, runs their components' handlers and removes what was destroyed.
 * Register sorts components into one list per handler, and the passes walk these lists, skipping
 * components that are not enabled or are being destroyed. Destruction has two stages: QueueDestroy
 * stores a Ref, and FlushDestroyed later runs the handlers, takes raw pointers out of the lists
 * and only then frees the objects. Handlers may queue more work while they run, so queues are
 * swapped out before they are walked, with spare buffers to save allocations.
 */
#include "engine/core/scene.h"

#include "base/log.h"
#include "engine/core/scene_object.h"

#include <algorithm>
#include <unordered_set>

namespace kv::engine {

namespace {

// An exception ends only the handler that threw it, so the components after it still get their
// turn.
template <class Call>
void Guarded(const Object& target, const char* handlerName, const Call& call) {
    try {
        call();
    } catch (const std::exception& e) {
        log::Error("{} of {} failed: {}", handlerName, target.name(), e.what());
    } catch (...) {
        log::Error("{} of {} failed", handlerName, target.name());
    }
}

}  // namespace

// Takes handlers without arguments only; OnApplicationPause has one and goes through Guarded with
// its own lambda.
void CallGuarded(const Object& target, const char* handlerName, void (Component::*handler)(), Component& component) {
    Guarded(target, handlerName, [&] { (component.*handler)(); });
}

namespace {

// Keeps the larger of two emptied buffers for reuse.
template <class T>
void KeepSpare(std::vector<T>& used, std::vector<T>& spare) {
    used.clear();
    // With 64 places used and 16 spare, the two swap and the 64 are kept; clear() comes first, so
    // the spare is always empty.
    if (used.capacity() > spare.capacity()) spare.swap(used);
}

// Takes the queue, leaving the spare buffer in its place.
template <class T>
std::vector<T> TakeQueue(std::vector<T>& queue, std::vector<T>& spare) {
    std::vector<T> taken;
    taken.swap(queue);
    // What handlers queue from now on lands in this empty buffer, apart from the batch in hand.
    queue.swap(spare);
    return taken;
}

}  // namespace

Scene::Scene() = default;
Scene::~Scene() { Clear(); }

SceneObject& Scene::Adopt(std::unique_ptr<SceneObject> object) {
    // The index lets DestroyNow find the object without a search, so it must match the object's
    // place in m_objects.
    object->m_sceneIndex = m_objects.size();
    m_objects.push_back(std::move(object));
    return *m_objects.back();
}

void Scene::Register(Component& component) {
    // A bit set, so one component can join several lists. Nothing here looks for duplicates:
    // registering twice would mean two calls per pass.
    const auto handlers = component.frameHandlers();
    if (handlers & kUpdateHandler) m_updateList.push_back(&component);
    if (handlers & kLateUpdateHandler) m_lateList.push_back(&component);
    if (handlers & kFixedUpdateHandler) m_fixedList.push_back(&component);
    if (handlers & kApplicationPauseHandler) m_pauseList.push_back(&component);
}

void Scene::AddRoot(Transform& transform) { m_roots.push_back(&transform); }

void Scene::RemoveRoot(Transform& transform) { std::erase(m_roots, &transform); }

void Scene::RunStarts() {
    if (m_pendingStart.empty()) return;
    // Components enabled by a Start handler start in the next frame.
    std::vector<Component*> pending;
    pending.swap(m_pendingStart);
    m_pendingStart.swap(m_spareStart);
    for (auto* component : pending) {
        // A component that was queued twice starts once, since the first entry sets m_started.
        if (component->m_started || component->IsDestroying()) continue;
        if (!component->m_enabledCalled) continue;  // disabled again before its start; it rejoins when enabled
        // Set before the call, so an OnStart that throws is not tried again.
        component->m_started = true;
        CallGuarded(component->sceneObject(), "OnStart", &Component::OnStart, *component);
    }
    KeepSpare(pending, m_spareStart);
}

template <class Handler>
void Scene::RunPass(std::vector<Component*>& list, Handler handler) {
    // Components added during the pass join the next frame.
    for (size_t i = 0, count = list.size(); i < count; ++i) {
        // Handlers may add to the list and move its storage, so it is read by index, up to the
        // count taken at the start.
        Component* component = list[i];
        if (!component->m_enabledCalled || !component->m_started || component->IsDestroying()) continue;
        CallGuarded(component->sceneObject(), "frame handler", handler, *component);
    }
}

void Scene::RunFixedUpdate() { RunPass(m_fixedList, &Component::OnFixedUpdate); }
void Scene::RunUpdate() { RunPass(m_updateList, &Component::OnUpdate); }
void Scene::RunLateUpdate() { RunPass(m_lateList, &Component::OnLateUpdate); }

void Scene::RunApplicationPause(bool paused) {
    // Components added by a handler hear the next change.
    for (size_t i = 0, count = m_pauseList.size(); i < count; ++i) {
        Component* component = m_pauseList[i];
        // Unlike RunPass, this does not ask for m_started, so a component can hear of a pause
        // before its OnStart.
        if (!component->m_enabledCalled || component->IsDestroying()) continue;
        Guarded(component->sceneObject(), "OnApplicationPause", [&] { component->OnApplicationPause(paused); });
    }
}

// The queue holds Refs, so an entry whose target is gone by the flush resolves to null and is
// skipped.
void Scene::QueueDestroy(SceneObject& object) { m_destroyObjects.emplace_back(object); }

void Scene::QueueDestroy(Component& component) { m_destroyComponents.emplace_back(component); }

namespace {

// The object and every descendant, children before their parents.
void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
    // For A with child B and grandchild C, the result is C, B, A.
    for (auto* child : object.transform().children()) CollectSubtree(child->sceneObject(), out);
    out.push_back(&object);
}

}  // namespace

void Scene::RunDestroyHandlers(Component& component) {
    if (component.m_enabledCalled) {
        // Cleared before the call, so OnDisable is not run a second time for the same enabling,
        // even when it throws.
        component.m_enabledCalled = false;
        CallGuarded(component.sceneObject(), "OnDisable", &Component::OnDisable, component);
    }
    CallGuarded(component.sceneObject(), "OnDestroy", &Component::OnDestroy, component);
}

void Scene::FlushDestroyed() {
    // Handlers run below may destroy more, so the loop goes on until both queues stay empty.
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
        std::vector<SceneObject*> objects;
        auto objectRefs = TakeQueue(m_destroyObjects, m_spareDestroyObjects);
        for (auto& ref : objectRefs)
            if (auto* object = ref.get()) CollectSubtree(*object, objects);
        KeepSpare(objectRefs, m_spareDestroyObjects);
        // An object and its ancestor destroyed in the same frame are collected twice; the first place keeps
        // children before their parents.
        std::unordered_set<SceneObject*> seen;
        // With C and then its ancestor A queued, C, C, B, A becomes C, B, A.
        std::erase_if(objects, [&seen](SceneObject* object) { return !seen.insert(object).second; });
        std::vector<Component*> components;
        auto componentRefs = TakeQueue(m_destroyComponents, m_spareDestroyComponents);
        for (auto& ref : componentRefs)
            if (auto* component = ref.get()) components.push_back(component);
        KeepSpare(componentRefs, m_spareDestroyComponents);

        // Every victim is marked before any handler runs, so handlers see a consistent world.
        for (auto* object : objects) {
            object->MarkDestroying();
            for (auto& component : object->m_components) component->MarkDestroying();
        }
        // Within an object, the components added last are torn down first.
        for (auto* object : objects)
            for (auto it = object->m_components.rbegin(); it != object->m_components.rend(); ++it)
                RunDestroyHandlers(**it);
        // Components of a dying object had their handlers run in the loop above, so they are
        // passed over here.
        for (auto* component : components)
            if (!component->sceneObject().IsDestroying()) RunDestroyHandlers(*component);

        // These lists hold raw pointers, so they are purged before the components are freed below.
        auto gone = [](Component* component) { return component->IsDestroying(); };
        std::erase_if(m_updateList, gone);
        std::erase_if(m_lateList, gone);
        std::erase_if(m_fixedList, gone);
        std::erase_if(m_pauseList, gone);
        std::erase_if(m_pendingStart, gone);

        for (auto* component : components) {
            auto& owner = component->sceneObject();
            // Such a component goes together with its object in DestroyNow.
            if (owner.IsDestroying()) continue;
            std::erase_if(owner.m_components, [component](auto& entry) { return entry.get() == component; });
        }
        // Roots leave the root list in one pass: one search per root would cost the square of their number.
        std::erase_if(m_roots, [](Transform* root) { return root->sceneObject().IsDestroying(); });
        // Children come first, so each one detaches from a parent that still exists.
        for (auto* object : objects) DestroyNow(*object);
    }
}

void Scene::DestroyNow(SceneObject& object) {
    Transform& transform = object.transform();
    if (transform.parent()) transform.DetachFromParent();                // a root has already left the root list
    for (auto* child : transform.m_children) child->m_parent = nullptr;  // only when children outlive it
    transform.m_children.clear();
    size_t index = object.m_sceneIndex;
    // The last object fills the gap, which avoids shifting the rest: removing index 1 of 5 moves
    // object 4 to place 1 and updates its index. When the object is itself the last, the swap
    // changes nothing.
    std::swap(m_objects[index], m_objects.back());
    m_objects[index]->m_sceneIndex = index;
    // This frees the object, so neither object nor transform may be used after it.
    m_objects.pop_back();
}

void Scene::DestroyAllButKept() {
    // Only the root's own flag decides; a flag set on a child is not looked at.
    for (auto* root : m_roots)
        if (!root->sceneObject().keepsOnSceneChange()) root->sceneObject().Destroy();
}

void Scene::Clear() {
    // An OnDestroy handler may create new objects, so several rounds are made. The limit of 8
    // stops handlers that create some every time; whatever is left is freed below without its
    // handlers being run by this function.
    for (int round = 0; round < 8 && !m_objects.empty(); ++round) {
        // Walks a copy, so changes to m_roots during the loop cannot disturb it.
        for (auto* root : std::vector<Transform*>(m_roots)) root->sceneObject().Destroy();
        FlushDestroyed();
    }
    m_objects.clear();
    m_roots.clear();
}

}  // namespace kv::engine
