/*
 * Makes objects and components without running a handler, then runs the handlers together at the
 * end. AddObject and AddComponent note each component in m_made, and AddObject keeps the build's
 * roots, held inactive, in m_roots; Finish walks the first list for OnCreate, then the second for
 * activation. A builder that goes away without Finish destroys its roots instead.
 */
#include "engine/core/tree_builder.h"

#include "base/error.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace kv::engine {

TreeBuilder::TreeBuilder() : m_types(Engine::Current().Service<ComponentTypes>()) {}

TreeBuilder::~TreeBuilder() {
    if (!m_finished) Abandon();
}

SceneObject& TreeBuilder::AddObject(std::string name, Transform* parent, bool active,
                                    const ComponentType* transformType) {
    SceneObject& object = SceneObject::Make(std::move(name));
    std::unique_ptr<Transform> transform;
    if (transformType) {
        if (!transformType->isTransform) throw Error("'{}' is not a transform type", transformType->name);
        transform.reset(static_cast<Transform*>(transformType->make().release()));
    } else {
        transform = std::make_unique<Transform>();
    }
    // The first object counts as a root even when it has a parent, so a tree hung below an
    // existing object is held inactive too.
    const bool isRoot = m_roots.empty() || !parent;
    object.m_activeSelf = active;
    object.m_heldInactive = isRoot;
    object.LinkTransform(std::move(transform));
    m_made.emplace_back(object.transform());
    if (parent) object.transform().SetParent(parent, false);
    if (isRoot) m_roots.push_back(&object);
    return object;
}

Component& TreeBuilder::AddComponent(SceneObject& object, const ComponentType& type) {
    if (type.isTransform) throw Error("'{}' is a transform type; an object has one transform", type.name);
    Component& made = object.Link(type.make(), type.frameHandlers);
    m_made.emplace_back(made);
    return made;
}

void TreeBuilder::Finish() {
    // Set before any handler runs, so that the destructor no longer abandons the tree once
    // handlers have begun.
    m_finished = true;
    for (auto& ref : m_made)
        if (auto* component = ref.get(); component && !component->IsDestroying())
            CallGuarded(component->sceneObject(), "OnCreate", &Component::OnCreate, *component);
    for (auto* made : m_roots) {
        Ref<SceneObject> root(made);
        if (!root || root->IsDestroying()) continue;
        root->m_heldInactive = false;
        root->RefreshActivation();
    }
}

void TreeBuilder::Abandon() {
    m_finished = true;
    for (auto* root : m_roots) root->Destroy();
    m_roots.clear();
    m_made.clear();
}

}  // namespace kv::engine
