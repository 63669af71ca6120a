#pragma once

#include "engine/core/asset.h"
#include "engine/core/ref.h"

#include <memory>
#include <string>
#include <vector>

namespace kv::engine {

class SceneObject;
class Transform;
struct ObjectTreePlan;

/// A template: a tree of scene objects with their components and declared fields, as a bundle holds it. Its
/// references to objects of the tree are remapped onto each instance; its references to assets are resolved once,
/// when the template is loaded, and kept with it.
class TemplateAsset final : public Asset {
public:
    TemplateAsset(std::string name, std::shared_ptr<const ObjectTreePlan> plan);
    ~TemplateAsset() override;

    /// Builds a new instance under the parent (null: a root). Components are added while the tree is inactive and
    /// their fields set before the tree is activated, so OnEnable sees the template's values. Raises kv::Error
    /// naming the object, component and field when a value does not fit its field; nothing is left behind then.
    SceneObject& Instantiate(Transform* parent = nullptr) const;
    /// The name of the root object.
    const std::string& rootName() const;

private:
    std::shared_ptr<const ObjectTreePlan> m_plan;
};

/// A scene as a bundle holds it: root objects with their trees, built together so that they may refer to each
/// other.
class SceneAsset final : public Asset {
public:
    SceneAsset(std::string name, std::shared_ptr<const ObjectTreePlan> plan);
    ~SceneAsset() override;

    /// Builds every root object of the scene; the same failure rule as a template's.
    std::vector<Ref<SceneObject>> Instantiate() const;

private:
    std::shared_ptr<const ObjectTreePlan> m_plan;
};

}  // namespace kv::engine
