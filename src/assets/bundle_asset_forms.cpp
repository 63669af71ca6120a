#include "assets/bundle_asset_forms.h"

#include "base/log.h"
#include "engine/animation/clip_loader.h"
#include "engine/bundles/asset_forms.h"
#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_assets.h"
#include "engine/bundles/material_asset.h"
#include "engine/bundles/physic_material_asset.h"
#include "engine/core/engine.h"
#include "engine/physics/physic_material.h"
#include "engine/render/model_asset.h"
#include "engine/render/render_assets.h"

namespace kv {
namespace {

using engine::AssetPtr;
using engine::Bundle;
using engine::EncodedAsset;

AssetPtr Texture(const AssetPtr& asset, Bundle&) { return engine::TextureFromAsset(asset); }

AssetPtr Material(const AssetPtr& asset, Bundle&) {
    auto material = std::dynamic_pointer_cast<engine::MaterialAsset>(asset);
    return material ? engine::MaterialFromAsset(*material) : asset;
}

AssetPtr Model(const AssetPtr& asset, Bundle& owner) {
    auto encoded = std::dynamic_pointer_cast<EncodedAsset>(asset);
    if (!encoded) return asset;
    auto model = engine::ModelAsset::FromGltf(encoded->name(), encoded->bytes());
    if (!model) return nullptr;
    model->UseMaterials([&owner](const std::string& name) {
        return std::dynamic_pointer_cast<engine::Material>(owner.LoadAsset(name, engine::AssetKind::Material));
    });
    for (auto& clip : engine::LoadClipsFromGltf(encoded->bytes(), encoded->name())) model->clips.push_back(clip);
    return model;
}

// A shader joins the engine's library under the name its header gives it. The parts it includes come from its own
// bundle where it holds them, as assets named like the part, and from the library otherwise. The bundle refuses an
// asset that leads back to itself; the library then reports the parts that include each other.
AssetPtr ShaderForm(const AssetPtr& asset, Bundle& owner) {
    auto fetchPart = [&owner](const std::string& part) {
        try {
            owner.LoadAsset(part, engine::AssetKind::Shader);
        } catch (const std::exception&) {
        }
    };
    return engine::AddShaderAsset(engine::Engine::Current().Service<engine::ShaderLibrary>(),
                                  std::dynamic_pointer_cast<EncodedAsset>(asset),
                                  owner.name() + "/" + (asset ? asset->name() : std::string()), fetchPart);
}

AssetPtr PhysicMaterial(const AssetPtr& asset, Bundle&) {
    auto read = std::dynamic_pointer_cast<engine::PhysicMaterialAsset>(asset);
    if (!read) return asset;
    auto material = std::make_shared<engine::PhysicMaterial>(read->name());
    material->dynamicFriction = read->dynamicFriction.value_or(material->dynamicFriction);
    material->staticFriction = read->staticFriction.value_or(material->staticFriction);
    material->bounciness = read->bounciness.value_or(material->bounciness);
    return material;
}

// Images and clips are decoded on the reader threads; their makers take what was read as it is.
AssetPtr ReadTexture(const EncodedAsset& asset) { return engine::Texture2D::FromImage(asset.name(), asset.bytes()); }
AssetPtr ReadClip(const EncodedAsset& asset) { return engine::LoadClipFromJson(asset.bytes(), asset.name()); }

AssetPtr Clip(const AssetPtr& asset, Bundle&) {
    auto encoded = std::dynamic_pointer_cast<EncodedAsset>(asset);
    return encoded ? ReadClip(*encoded) : asset;
}

}  // namespace

void SetBundleAssetForms(engine::AssetForms& forms) {
    forms.SetReader(engine::AssetKind::Texture, &ReadTexture);
    forms.SetReader(engine::AssetKind::Clip, &ReadClip);
    forms.Set(engine::AssetKind::Texture, &Texture);
    forms.Set(engine::AssetKind::Material, &Material);
    // A model's materials find their shaders in the engine's library, so models are made on the main thread.
    forms.Set(engine::AssetKind::Model, &Model);
    forms.Set(engine::AssetKind::Clip, &Clip);
    forms.Set(engine::AssetKind::PhysicMaterial, &PhysicMaterial);
    forms.Set(engine::AssetKind::Shader, &ShaderForm);
}

void MakeBundleShaders(engine::Bundle& bundle) {
    for (auto& entry : bundle.entries()) {
        if (entry.kind != engine::AssetKind::Shader) continue;
        try {
            bundle.LoadAssetAtPath(entry.path);
        } catch (const std::exception& e) {
            log::Error("{}", e.what());
        }
    }
}

}  // namespace kv
