/*
 * The instance belongs to the current engine's services, and an empty setter makes sorting do
 * nothing instead of throwing as an empty std::function would.
 */
#include "ui/renderer_sorting.h"

#include "engine/core/engine.h"
#include "ui/engine_renderer_sorting.h"

namespace kv {

RendererSorting::RendererSorting() : m_setter(SortEngineRenderersBelow) {}

RendererSorting& RendererSorting::Current() { return engine::Engine::Current().Service<RendererSorting>(); }

void RendererSorting::SetSortingOrderBelow(engine::SceneObject& root, int sortingOrder) const {
    if (m_setter) m_setter(root, sortingOrder);
}

}  // namespace kv
