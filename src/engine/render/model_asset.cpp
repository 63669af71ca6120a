/*
 * Presents a loaded glTF model as a bundle asset that can swap its materials, find a part by name
 * and place its nodes under an object.
 */
#include "engine/render/model_asset.h"

#include <map>

namespace kv::engine {

ModelAsset::ModelAsset(std::string name, std::shared_ptr<GltfModel> model)
    : ModelSource(std::move(name)), m_model(std::move(model)) {}

std::shared_ptr<ModelAsset> ModelAsset::FromGltf(std::string name, std::string_view bytes) {
    auto model = LoadGltfModel(bytes, name);
    return model ? std::make_shared<ModelAsset>(std::move(name), std::move(model)) : nullptr;
}

void ModelAsset::UseMaterials(const std::function<MaterialPtr(const std::string& name)>& find) {
    std::map<const Material*, MaterialPtr> replaced;  // each glTF material is looked up once
    for (auto& materials : m_model->materials) {
        for (auto& material : materials) {
            // A null answer is stored too, so an unknown material is not looked up again and stays
            // as it was.
            auto [found, added] = replaced.try_emplace(material.get());
            if (added) found->second = find(material->name());
            // The pointers change inside the model itself, so FindPart returns the new materials
            // from then on.
            if (found->second) material = found->second;
        }
    }
}

AssetPtr ModelAsset::FindPart(std::string_view name) const {
    // The order settles equal names: a mesh wins over a material, and a material over a clip.
    for (auto& mesh : m_model->meshes)
        if (mesh->name() == name) return mesh;
    for (auto& materials : m_model->materials)
        for (auto& material : materials)
            if (material->name() == name) return material;
    for (auto& clip : clips)
        if (clip->name() == name) return clip;
    return nullptr;
}

void ModelAsset::PlaceUnder(SceneObject& holder) const { PlaceGltfModel(*m_model, holder); }

}  // namespace kv::engine
