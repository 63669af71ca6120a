#pragma once

#include <string_view>

namespace kv::engine {
class SceneObject;
}

namespace kv {

/// The render layers this game names, by number: cameras draw the layers in their culling masks, so interface
/// objects and entities go on layers of their own.
struct RenderLayers {
    static constexpr int Default = 0;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int Entity = 8;
    static constexpr int Terrain = 9;
    static constexpr int MainEntity = 10;
    static constexpr int MainEntityInteractive = 11;

    /// The number of a named layer, or -1 for a name the game does not have.
    static int NameToLayer(std::string_view name);
    /// Puts the object and, depth first, every object below it on the layer.
    static void SetLayerRecursively(engine::SceneObject& object, int layer);
};

}  // namespace kv
