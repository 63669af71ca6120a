/*
 * Builds scene objects, keeps their components' enable state in line with the hierarchy and
 * delivers messages by handler name. The transform and later components pass through Link, which
 * registers them without running handlers; OnCreate and RefreshActivation follow. Handlers may
 * change the lists being walked, so the loops that call them go by index. Destroy only marks and
 * queues the object, leaving the rest to the scene.
 */
#include "engine/core/scene_object.h"

#include "base/error.h"
#include "base/log.h"
#include "engine/core/component_type.h"
#include "engine/core/engine.h"

namespace kv::engine {

SceneObject::SceneObject(std::string name) : m_name(std::move(name)) {}

SceneObject::~SceneObject() {
    // Components go in reverse order of adding; the transform, added first, goes last.
    while (!m_components.empty()) m_components.pop_back();
}

SceneObject& SceneObject::Make(std::string name) {
    // The constructor is private, out of reach of std::make_unique, hence the plain new.
    return Engine::Current().scene().Adopt(std::unique_ptr<SceneObject>(new SceneObject(std::move(name))));
}

void SceneObject::InstallTransform(std::unique_ptr<Transform> transform) {
    LinkTransform(std::move(transform));
    CallGuarded(*this, "OnCreate", &Component::OnCreate, *m_transform);
    // OnCreate may already have destroyed the object; then nothing is enabled.
    if (!IsDestroying()) RefreshActivation();
}

void SceneObject::LinkTransform(std::unique_ptr<Transform> transform) {
    m_transform = transform.get();
    // A new object starts as a root. Create sets a given parent only after InstallTransform, so
    // the transform's OnCreate runs before that.
    Engine::Current().scene().AddRoot(*m_transform);
    Link(std::move(transform), kNoFrameHandler);
}

SceneObject* SceneObject::Find(std::string_view nameOrPath) {
    auto slash = nameOrPath.find('/');
    auto rootName = nameOrPath.substr(0, slash);
    for (auto* root : Engine::Current().scene().roots()) {
        auto& object = root->sceneObject();
        if (object.IsDestroying() || !object.activeInHierarchy() || object.name() != rootName) continue;
        if (slash == std::string_view::npos) return &object;
        // For "Ship/Gun/Barrel" the root must be named "Ship" and "Gun/Barrel" is looked up below
        // it. Roots may share a name, so a root without an active match does not end the search.
        if (auto* found = root->Find(nameOrPath.substr(slash + 1)); found && found->sceneObject().activeInHierarchy())
            return &found->sceneObject();
    }
    return nullptr;
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw Error("layer {} of {} is outside 0 to 31", layer, m_name);
    m_layer = layer;
}

bool SceneObject::activeInHierarchy() const {
    for (const Transform* at = m_transform; at; at = at->parent())
        if (!at->sceneObject().m_activeSelf || at->sceneObject().m_heldInactive) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    RefreshActivation();
}

Component& SceneObject::AddComponent(std::string_view typeName) {
    auto* type = Engine::Current().Service<ComponentTypes>().Find(typeName);
    if (!type) throw Error("no component type named '{}' is registered", typeName);
    if (type->isTransform) throw Error("{} comes with its scene object and cannot be added to {}", typeName, m_name);
    return type->add(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> component, uint8_t frameHandlers) {
    Component& added = Link(std::move(component), frameHandlers);
    CallGuarded(*this, "OnCreate", &Component::OnCreate, added);
    if (!added.IsDestroying() && !IsDestroying()) RefreshActivation();
}

Component& SceneObject::Link(std::unique_ptr<Component> component, uint8_t frameHandlers) {
    Component& added = *component;
    added.m_sceneObject = this;
    added.m_frameHandlers = frameHandlers;
    // A type without a start handler counts as started at once, which keeps it out of the scene's
    // pending starts.
    added.m_started = (frameHandlers & kStartHandler) == 0;
    m_components.push_back(std::move(component));
    Engine::Current().scene().Register(added);
    return added;
}

// Compares what each component should be with m_enabledCalled, the state its last OnEnable or
// OnDisable left, and calls a handler only on a difference. Calling it again is therefore
// harmless: activating a child below an inactive parent changes nothing until the parent is
// activated, whose own refresh then reaches the child.
void SceneObject::RefreshActivation() {
    const bool active = activeInHierarchy() && !IsDestroying();
    auto& scene = Engine::Current().scene();
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component& component = *m_components[i];
        const bool shouldRun = active && component.m_enabled && !component.IsDestroying();
        if (shouldRun == component.m_enabledCalled) continue;
        // Recorded before the handler runs, so a nested refresh started by that handler does not
        // call it a second time.
        component.m_enabledCalled = shouldRun;
        if (shouldRun) {
            if (!component.m_started) scene.m_pendingStart.push_back(&component);
            CallGuarded(*this, "OnEnable", &Component::OnEnable, component);
        } else {
            CallGuarded(*this, "OnDisable", &Component::OnDisable, component);
        }
    }
    for (size_t i = 0; i < m_transform->children().size(); ++i)
        m_transform->children()[i]->sceneObject().RefreshActivation();
}

size_t SceneObject::SendMessage(std::string_view handlerName, std::string_view argument) {
    auto* types = Engine::Current().FindService<ComponentTypes>();
    if (!types || IsDestroying() || !activeInHierarchy()) return 0;
    size_t called = 0;
    // By index and by handle: a handler may add or destroy components, or this object.
    Ref<SceneObject> self(this);
    for (size_t i = 0; self && i < m_components.size(); ++i) {
        Component& component = *m_components[i];
        if (component.IsDestroying()) continue;
        const ComponentType* type = types->Of(component);
        const NamedHandler* handler = type ? type->FindHandler(handlerName) : nullptr;
        if (!handler) continue;
        // Counted before the call, so a handler that throws is included in the result.
        ++called;
        try {
            handler->call(component, argument);
        } catch (const std::exception& e) {
            log::Error("{} of {} failed: {}", handlerName, m_name, e.what());
        }
    }
    return called;
}

size_t SceneObject::BroadcastMessage(std::string_view handlerName, std::string_view argument) {
    // The list grows while it is walked, level by level: A with children B and C, and D under B,
    // gives A, B, C, D. It is complete before the first handler runs, so later reparenting does
    // not change who receives the message; the handles skip objects that are gone by their turn.
    std::vector<Ref<SceneObject>> receivers{Ref<SceneObject>(this)};
    for (size_t i = 0; i < receivers.size(); ++i)
        for (auto* child : receivers[i]->transform().children()) receivers.emplace_back(child->sceneObject());
    size_t called = 0;
    for (auto& receiver : receivers)
        if (receiver) called += receiver->SendMessage(handlerName, argument);
    return called;
}

void SceneObject::Destroy() {
    if (IsDestroying()) return;
    // The mark takes effect at once: Find and SendMessage pass over the object from here on, and a
    // second Destroy does not queue it again.
    MarkDestroying();
    Engine::Current().scene().QueueDestroy(*this);
}

}  // namespace kv::engine
