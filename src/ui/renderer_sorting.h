#pragma once

#include <functional>

namespace kv::engine {
class SceneObject;
}

namespace kv {

/// How interface code reaches the sorting order of the renderers of 3D content (particle systems, meshes) that a
/// panel shows, so that such content draws just above the panel around it. The render layer installs the setter;
/// until one is installed, sorting leaves the renderers as they are.
class RendererSorting {
public:
    /// Gives every renderer on the object or below it, inactive ones included, this sorting order.
    using Setter = std::function<void(engine::SceneObject& root, int sortingOrder)>;

    /// The running client's seam.
    static RendererSorting& Current();

    void SetSetter(Setter setter) { m_setter = std::move(setter); }
    void SetSortingOrderBelow(engine::SceneObject& root, int sortingOrder) const;

private:
    Setter m_setter;
};

}  // namespace kv
