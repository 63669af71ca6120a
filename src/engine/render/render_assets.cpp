/*
 * Turns assets read from bundles into the textures, materials and shaders that rendering uses.
 * MaterialFromAsset finds its shader by name and passes texture properties through
 * TextureFromAsset, so a shader has to be in the library before a material naming it is converted.
 * AddShaderAsset is what puts it there.
 */
#include "engine/render/render_assets.h"

#include "base/log.h"
#include "engine/bundles/bundle_assets.h"
#include "engine/bundles/material_asset.h"

#include <variant>

namespace kv::engine {

TexturePtr TextureFromAsset(const AssetPtr& asset) {
    if (auto texture = std::dynamic_pointer_cast<Texture>(asset)) return texture;
    auto encoded = std::dynamic_pointer_cast<EncodedAsset>(asset);
    if (!encoded || encoded->kind() != AssetKind::Texture) {
        log::Error("asset '{}' is not a texture", asset ? asset->name() : "");
        return nullptr;
    }
    return Texture2D::FromImage(encoded->name(), encoded->bytes());
}

MaterialPtr MaterialFromAsset(const MaterialAsset& asset) {
    auto shader = Shader::Find(asset.shader());
    // A missing shader does not end the conversion; the material is still built and receives its
    // properties.
    if (!shader) log::Error("material {} names the shader '{}', which is not loaded", asset.name(), asset.shader());
    auto material = std::make_shared<Material>(shader, asset.name());
    for (const auto& [name, value] : asset.properties()) {
        if (auto* number = std::get_if<double>(&value)) {
            material->SetFloat(name, static_cast<float>(*number));
        } else if (auto* vector = std::get_if<Vector4>(&value)) {
            // A "_MainTex_ST" of (2, 2, 0.5, 0) sets scale (2, 2) and offset (0.5, 0) on
            // "_MainTex". A name that is only "_ST" has no texture part and stays a plain vector.
            if (name.size() > 3 && name.ends_with("_ST")) {
                std::string texture = name.substr(0, name.size() - 3);
                material->SetTextureScale(texture, {vector->x, vector->y});
                material->SetTextureOffset(texture, {vector->z, vector->w});
            } else {
                material->SetVector(name, *vector);
            }
        } else if (const auto& asset = std::get<AssetPtr>(value); !asset) {
            continue;  // a damaged texture, which said so when it was read
        } else if (auto texture = TextureFromAsset(asset)) {
            material->SetTexture(name, std::move(texture));
        }
    }
    return material;
}

AssetPtr AddShaderAsset(ShaderLibrary& library, const std::shared_ptr<EncodedAsset>& asset, std::string_view origin,
                        const PartFetcher& fetchPart) {
    if (!asset || asset->kind() != AssetKind::Shader) {
        log::Error("asset '{}' is not a shader", origin);
        return nullptr;
    }
    const std::string& source = asset->bytes();
    // Parts are fetched before the source is added, so that they can be in the library by the time
    // AddShader needs them.
    if (fetchPart)
        for (auto& part : ShaderLibrary::IncludesOf(source)) fetchPart(part);
    if (ShaderLibrary::PartNameOf(source)) {
        library.AddPart(source);
        return asset;
    }
    return library.AddShader(source, origin);
}

}  // namespace kv::engine
