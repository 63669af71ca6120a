/*
 * Overwrites sortingOrder with one value across the whole subtree, so any earlier order among its
 * renderers is lost.
 */
#include "ui/engine_renderer_sorting.h"

#include "engine/core/scene_object.h"
#include "engine/render/renderer.h"

namespace kv {

void SortEngineRenderersBelow(engine::SceneObject& root, int sortingOrder) {
    for (auto* renderer : root.GetComponentsInChildren<engine::Renderer>(true)) renderer->sortingOrder = sortingOrder;
}

}  // namespace kv
