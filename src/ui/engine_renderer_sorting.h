#pragma once

namespace kv::engine {
class SceneObject;
}

namespace kv {

/// Gives every engine renderer (meshes, skins, particles, lines, trails, sprites) on the object or below it,
/// inactive ones included, this sorting order: RendererSorting's own setter.
void SortEngineRenderersBelow(engine::SceneObject& root, int sortingOrder);

}  // namespace kv
