#pragma once

#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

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
/// Adds a bundle's shader source to the library; false, with one log line, when it is not a working header.
bool AddShaderAsset(ShaderLibrary& library, const EncodedAsset& asset);

}  // namespace kv::engine
