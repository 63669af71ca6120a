#pragma once

#include "engine/core/asset.h"

#include <string_view>

namespace kv::engine {

class SceneObject;

/// A model as templates use it: its node tree with renderers is placed below an object (`"model"` of a scene
/// object), and references pick out its meshes, materials and clips by name (`{"asset": MODEL, "part": NAME}`).
/// The picture makes it; the bundle layer only places it.
class ModelSource : public Asset {
public:
    using Asset::Asset;

    /// The mesh, material or clip of that name, or null.
    virtual AssetPtr FindPart(std::string_view name) const = 0;
    /// Builds the model's nodes as children of the holder, with their meshes, materials and bones.
    virtual void PlaceUnder(SceneObject& holder) const = 0;
};

}  // namespace kv::engine
