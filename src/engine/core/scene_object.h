#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv::engine {

/// A node of the scene: a name, an active flag, a layer, a transform and the components attached to it. The engine
/// owns it; others hold it by Ref. Destroy takes effect at the end of the frame, with its children.
class SceneObject final : public Object {
public:
    /// Makes an active root object in the running engine, with a transform of type T (a rect transform for
    /// interface objects).
    template <class T = Transform>
    static SceneObject& Create(std::string name, Transform* parent = nullptr) {
        auto& object = Make(std::move(name));
        object.InstallTransform(std::make_unique<T>());
        if (parent) object.transform().SetParent(parent, false);
        return object;
    }
    /// The first active object in the hierarchy with this name, searched from the roots, or null. A path with '/'
    /// names a root and the children below it.
    static SceneObject* Find(std::string_view nameOrPath);

    ~SceneObject() override;

    const std::string& name() const override { return m_name; }
    /// The text form, as scripts see it with tostring: the name and the kind of object.
    std::string ToString() const { return m_name + " (SceneObject)"; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    int layer() const { return m_layer; }
    /// Layers are 0 to 31; others raise kv::Error.
    void SetLayer(int layer);

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    /// Activates or deactivates; components that become active and enabled get OnEnable, the others OnDisable.
    void SetActive(bool active);

    Transform& transform() const { return *m_transform; }

    /// Adds a component made from the arguments, runs its OnCreate and, when active, its OnEnable.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(!std::is_base_of_v<Transform, T>, "a transform comes with its scene object");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component), FrameHandlersOf<T>());
        return added;
    }
    /// Adds a component of a type registered by name; raises kv::Error for an unknown name.
    Component& AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        for (auto& component : m_components)
            if (auto* match = dynamic_cast<T*>(component.get()); match && !component->IsDestroying()) return match;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> matches;
        for (auto& component : m_components)
            if (auto* match = dynamic_cast<T*>(component.get()); match && !component->IsDestroying())
                matches.push_back(match);
        return matches;
    }
    /// This object's component or the first of its descendants', depth first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* own = GetComponent<T>()) return own;
        for (auto* child : m_transform->children())
            if (auto* found = child->sceneObject().GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> matches;
        CollectInChildren<T>(matches, includeInactive);
        return matches;
    }
    /// This object's component or the nearest ancestor's.
    template <class T>
    T* GetComponentInParent() const {
        for (auto* at = m_transform; at; at = at->parent())
            if (auto* found = at->sceneObject().GetComponent<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    /// Calls the named handler (declared with the component types) of every component of this object that has
    /// one, disabled components too; an object inactive in the hierarchy receives nothing. Returns how many
    /// handlers ran; none is no error. A handler that fails is logged and the next one runs.
    size_t SendMessage(std::string_view handlerName, std::string_view argument = {});
    /// SendMessage to this object and to every object below it, parents before their children.
    size_t BroadcastMessage(std::string_view handlerName, std::string_view argument = {});

    /// Destroys the object with its children and components at the end of the frame.
    void Destroy();
    /// Keeps the object when the scene changes.
    void DontDestroyOnLoad() { m_keepOnSceneChange = true; }
    bool keepsOnSceneChange() const { return m_keepOnSceneChange; }

private:
    friend class Scene;
    friend class Component;
    friend class Transform;
    friend class Cloner;
    friend class TreeBuilder;
    explicit SceneObject(std::string name);
    static SceneObject& Make(std::string name);
    void InstallTransform(std::unique_ptr<Transform> transform);
    /// Installs the transform without running its handlers.
    void LinkTransform(std::unique_ptr<Transform> transform);
    void Attach(std::unique_ptr<Component> component, uint8_t frameHandlers);
    /// Attaches a component without running any of its handlers; Attach and cloning build on it.
    Component& Link(std::unique_ptr<Component> component, uint8_t frameHandlers);
    /// Brings the components' enable state in line with activeInHierarchy, here and below.
    void RefreshActivation();
    template <class T>
    void CollectInChildren(std::vector<T*>& matches, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* match : GetComponents<T>()) matches.push_back(match);
        for (auto* child : m_transform->children()) child->sceneObject().CollectInChildren<T>(matches, includeInactive);
    }

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    // Set on the root of a tree being built or cloned: nothing below is enabled until the tree is complete, while
    // the object's own flag already holds what the source says and what the components' OnCreate makes of it.
    bool m_heldInactive = false;
    bool m_keepOnSceneChange = false;
    Transform* m_transform = nullptr;  // also the first entry of m_components
    std::vector<std::unique_ptr<Component>> m_components;
    size_t m_sceneIndex = 0;  // place in the scene's list, for removal in constant time
};

}  // namespace kv::engine
