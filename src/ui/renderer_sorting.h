#pragma once

#include <functional>

namespace kv::engine {
class SceneObject;
}

namespace kv {

/// How interface code reaches the sorting order of the renderers of 3D content (particle systems, meshes) that a
/// panel shows, so that such content draws just above the panel around it. It starts with the engine's renderers
/// (SortEngineRenderersBelow); SetSetter puts another in its place, and without one sorting changes nothing.
class RendererSorting {
public:
    /// Gives every renderer on the object or below it, inactive ones included, this sorting order.
    using Setter = std::function<void(engine::SceneObject& root, int sortingOrder)>;

    RendererSorting();

    /// The running client's seam.
    static RendererSorting& Current();

    void SetSetter(Setter setter) { m_setter = std::move(setter); }
    void SetSortingOrderBelow(engine::SceneObject& root, int sortingOrder) const;

private:
    Setter m_setter;
};

}  // namespace kv
