/*
 * Turns a layer name into its number by searching a small fixed table, and moves a whole object
 * tree to one layer.
 */
#include "assets/render_layers.h"

#include "engine/core/scene_object.h"

#include <array>
#include <utility>

namespace kv {

int RenderLayers::NameToLayer(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, int>, 7> kNames = {
        {{"Default", Default},
         {"Water", Water},
         {"UI", UI},
         {"Entity", Entity},
         {"Terrain", Terrain},
         {"MainEntity", MainEntity},
         {"MainEntityInteractive", MainEntityInteractive}}};
    // Names must match exactly, case included: "UI" gives 5, while "ui" falls through to -1.
    for (auto& [layerName, number] : kNames)
        if (layerName == name) return number;
    return -1;
}

void RenderLayers::SetLayerRecursively(engine::SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (auto* child : object.transform().children()) SetLayerRecursively(child->sceneObject(), layer);
}

}  // namespace kv
