#pragma once

#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kv::engine {

class EncodedAsset;
class MaterialAsset;

/// The picture's own form of what bundles hold. A material asset names its shader, which is looked up now (a
/// missing one logs one line and the material draws with the error shader); its properties become floats,
/// vectors (colours read them as colours) and textures, and a property named after a texture with "_ST"
/// (`_MainTex_ST`) gives that texture's scale and offset.
MaterialPtr MaterialFromAsset(const MaterialAsset& asset);
/// A texture of a bundle: a PNG decoded (a damaged one logs one line and gives null), or a texture as it is.
TexturePtr TextureFromAsset(const AssetPtr& asset);
/// Adds a bundle's shader source to the library under the name its header gives it, and gives the library's shader;
/// a shared part is kept under its include name and given back as the asset it is. Each part the source includes
/// is first asked of `fetchPart`, so that the parts of the shader's own bundle replace those the library had
/// before. A broken source, or an asset that is no shader, logs one line naming the origin and gives null.
using PartFetcher = std::function<void(const std::string& part)>;
AssetPtr AddShaderAsset(ShaderLibrary& library, const std::shared_ptr<EncodedAsset>& asset, std::string_view origin,
                        const PartFetcher& fetchPart = {});

}  // namespace kv::engine
