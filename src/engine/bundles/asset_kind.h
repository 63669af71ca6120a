#pragma once

#include <optional>
#include <string_view>

namespace kv::engine {

/// What an asset of a bundle is. JSON kinds (templates, scenes, materials, curves, the manifest, physics materials)
/// are decoded by the bundle layer; the encoded kinds keep their standard file format for the renderer and the sound to
/// decode.
enum class AssetKind {
    Text,      // .bytes, .txt: raw bytes, read as text or data
    Texture,   // .png
    Model,     // .gltf, .glb
    Audio,     // .ogg, .wav
    Font,      // .ttf, .otf
    Shader,    // .glsl, .vert, .frag
    Template,  // .template: a tree of scene objects with components
    Scene,     // .scene: root objects of a scene
    Material,  // .material
    Curve,     // .curve
    Clip,      // .clip: an animation clip, JSON read by the animation layer
    Manifest,  // the dependency manifest of a bundle set
    // .physicmat: a collider's friction and bounciness
    PhysicMaterial,
};

/// The kind's name as bundle indexes write it ("template", "texture").
std::string_view KindName(AssetKind kind);
std::optional<AssetKind> KindFromName(std::string_view name);
/// The kind of a content file, from its ending (".png" -> Texture); nothing for an ending no kind has.
std::optional<AssetKind> KindOfFile(std::string_view fileName);
/// Whether assets of the kind are JSON documents.
bool IsJsonKind(AssetKind kind);

}  // namespace kv::engine
