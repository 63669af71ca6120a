#pragma once

#include "engine/bundles/model_source.h"
#include "engine/render/gltf_model.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv::engine {

/// A glTF model of a bundle as templates place it: its meshes, their materials, its nodes and the clips read from
/// the same file. A reference's part names a mesh, a material or a clip.
class ModelAsset final : public ModelSource {
public:
    ModelAsset(std::string name, std::shared_ptr<GltfModel> model);

    /// Reads a glTF or GLB model; a damaged one logs one line naming it and gives null.
    static std::shared_ptr<ModelAsset> FromGltf(std::string name, std::string_view bytes);

    const GltfModel& model() const { return *m_model; }
    /// The clips of the file, which the animation layer reads.
    std::vector<AssetPtr> clips;

    /// Draws the sub-meshes of each glTF material that the finder knows with the finder's material instead (a
    /// bundle's material of the same name).
    void UseMaterials(const std::function<MaterialPtr(const std::string& name)>& find);

    AssetPtr FindPart(std::string_view name) const override;
    void PlaceUnder(SceneObject& holder) const override;

private:
    std::shared_ptr<GltfModel> m_model;
};

}  // namespace kv::engine
