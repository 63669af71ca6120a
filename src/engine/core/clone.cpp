#include "engine/core/clone.h"

#include "base/error.h"
#include "base/log.h"
#include "engine/core/component_type.h"
#include "engine/core/engine.h"

#include <memory>
#include <unordered_map>

namespace kv::engine {
namespace {

uint64_t CopyKey(ObjectId id) { return (uint64_t{id.slot} << 32) | id.generation; }

}  // namespace

/// Builds one copy in passes: the tree of originals is taken first (so that a parent inside it changes nothing),
/// then the objects with their components are made without handlers, then the fields are set through the table
/// of originals to copies; only then do the handlers run.
class Cloner {
public:
    explicit Cloner(const SceneObject& root) : m_root(root), m_types(Engine::Current().Service<ComponentTypes>()) {}

    SceneObject& Run(Transform* parent) {
        Collect(m_root, -1, m_root.name());
        std::vector<SceneObject*> copies;
        for (auto& node : m_tree)
            copies.push_back(&CopyObject(*node.original, node.parent < 0 ? parent : &copies[node.parent]->transform()));
        for (auto& [original, made] : m_pairs) CopyFields(*original, *made);
        Awaken(*copies.front());
        return *copies.front();
    }

private:
    struct Node {
        const SceneObject* original;
        int parent;  // index into m_tree; -1 for the root
    };

    // The live objects of the tree, parents before children; refuses a component whose type is unknown.
    void Collect(const SceneObject& object, int parent, const std::string& path) {
        for (auto& component : object.components()) {
            if (component->IsDestroying() || m_types.Of(*component) || typeid(*component) == typeid(Transform))
                continue;
            throw Error("cannot clone {}: the component {} of {} is not registered", m_root.name(),
                        TypeName(typeid(*component)), path);
        }
        const int index = static_cast<int>(m_tree.size());
        m_tree.push_back({&object, parent});
        for (auto* child : object.transform().children())
            if (!child->sceneObject().IsDestroying())
                Collect(child->sceneObject(), index, path + "/" + child->sceneObject().name());
    }

    // The object, its transform and its components, linked without handlers. The root copy is held inactive so
    // that nothing is enabled before the copy is complete.
    SceneObject& CopyObject(const SceneObject& original, Transform* parent) {
        SceneObject& copy = SceneObject::Make(original.name());
        copy.m_tag = original.m_tag;
        copy.m_layer = original.m_layer;
        copy.m_activeSelf = original.m_activeSelf;
        copy.m_heldInactive = &original == &m_root;
        const Transform& from = original.transform();
        auto* transformType = m_types.Of(from);
        copy.LinkTransform(transformType
                               ? std::unique_ptr<Transform>(static_cast<Transform*>(transformType->make().release()))
                               : std::make_unique<Transform>());
        Pair(original, copy);
        Pair(from, copy.transform());
        Transform& to = copy.transform();
        to.SetParent(parent, false);
        to.m_localPosition = from.m_localPosition;
        to.m_localRotation = from.m_localRotation;
        to.m_localScale = from.m_localScale;
        to.MarkDirty();
        for (auto& component : original.components()) {
            if (component.get() == &from || component->IsDestroying()) continue;
            auto* type = m_types.Of(*component);
            Component& made = copy.Link(type->make(), type->frameHandlers);
            made.m_enabled = component->m_enabled;
            Pair(*component, made);
        }
        return copy;
    }

    void Pair(const Object& original, Object& copy) {
        m_copies.emplace(CopyKey(original.id()), &copy);
        if (auto* component = dynamic_cast<const Component*>(&original))
            m_pairs.emplace_back(component, static_cast<Component*>(&copy));
    }

    Ref<Object> Remap(const Ref<Object>& ref) const {
        auto found = m_copies.find(CopyKey(ref.id()));
        return found == m_copies.end() ? ref : Ref<Object>(found->second);
    }

    FieldValue Remapped(FieldValue value) const {
        if (auto* ref = std::get_if<Ref<Object>>(&value)) *ref = Remap(*ref);
        if (auto* refs = std::get_if<std::vector<Ref<Object>>>(&value))
            for (auto& ref : *refs) ref = Remap(ref);
        return value;
    }

    // A field that cannot be copied is reported and the copy goes on without it.
    void CopyFields(const Component& original, Component& copy) {
        auto* type = m_types.Of(original);
        if (!type) return;
        for (auto& field : type->fields) {
            try {
                field.set(copy, Remapped(field.get(original)));
            } catch (const std::exception& e) {
                log::Error("cloning {}: field '{}' of {} was not copied: {}", m_root.name(), field.name, type->name,
                           e.what());
            }
        }
    }

    // OnCreate for every copied component, parents first, then activation from the root down.
    void Awaken(SceneObject& copy) {
        std::vector<Ref<Component>> made;
        for (auto& pair : m_pairs) made.emplace_back(pair.second);
        for (auto& ref : made)
            if (auto* component = ref.get(); component && !component->IsDestroying())
                CallGuarded(component->sceneObject(), "OnCreate", &Component::OnCreate, *component);
        if (copy.IsDestroying()) return;
        copy.m_heldInactive = false;
        copy.RefreshActivation();
    }

    const SceneObject& m_root;
    ComponentTypes& m_types;
    std::vector<Node> m_tree;
    std::unordered_map<uint64_t, Object*> m_copies;
    std::vector<std::pair<const Component*, Component*>> m_pairs;
};

SceneObject& Instantiate(const SceneObject& original, Transform* parent) { return Cloner(original).Run(parent); }

}  // namespace kv::engine
