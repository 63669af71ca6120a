#pragma once

#include "engine/core/component_type.h"
#include "engine/core/scene_object.h"

#include <string>
#include <vector>

namespace kv::engine {

/// Builds a tree of scene objects whose components get their fields before any of their handlers runs: objects and
/// components are made without handlers, the caller sets fields, and Finish runs OnCreate for everything made, in
/// the order made, then lets the roots become active. Templates and cloning build through it.
class TreeBuilder {
public:
    TreeBuilder();
    TreeBuilder(const TreeBuilder&) = delete;
    ~TreeBuilder();

    /// A new object under parent (null: a root of the build). transformType names a registered transform type
    /// (a rect transform); null makes a plain one. A root is held inactive until Finish; its own flag is `active`
    /// at once, so that an OnCreate that switches it off is obeyed.
    SceneObject& AddObject(std::string name, Transform* parent, bool active,
                           const ComponentType* transformType = nullptr);
    /// A component of a registered type, made without handlers.
    Component& AddComponent(SceneObject& object, const ComponentType& type);
    /// Runs OnCreate for everything made, then releases the roots, each active as its flag now says.
    void Finish();
    /// Destroys what was made; the builder's work is dropped.
    void Abandon();

    const std::vector<SceneObject*>& roots() const { return m_roots; }

private:
    ComponentTypes& m_types;
    std::vector<SceneObject*> m_roots;
    std::vector<Ref<Component>> m_made;
    bool m_finished = false;
};

}  // namespace kv::engine
