#pragma once

namespace kv::engine {
class AssetForms;
class Bundle;
}  // namespace kv::engine

namespace kv {

/// Gives the bundles the engine's forms of their assets: a PNG becomes a texture, a material asset a material
/// with its shader found by name and its textures, a glTF file a model (its materials are the bundle's materials
/// of the glTF material names, where the bundle has them, and its clips are read from the same file), a clip file a
/// clip, a shader source a shader of the engine's library (or a shared part of it), and a physics material asset the
/// physics' material, with its defaults for the numbers it leaves out. The bundle manager sets them when it is made.
void SetBundleAssetForms(engine::AssetForms& forms);

/// Makes a bundle's shaders now, so that the engine's library finds them by name before any material asks. The
/// bundle manager calls it for every bundle it takes in.
void MakeBundleShaders(engine::Bundle& bundle);

}  // namespace kv
