/*
 * Maps asset kinds to their index names and file endings to kinds, by linear search through two
 * small constant tables. KindName() and KindFromName() share one table, so a name written by the
 * first is read back by the second.
 */
#include "engine/bundles/asset_kind.h"

#include "base/text.h"

#include <array>
#include <utility>

namespace kv::engine {
namespace {

// A kind left out of this table is named "unknown", which KindFromName() does not turn back into a
// kind.
constexpr std::array<std::pair<AssetKind, std::string_view>, 13> kNames{{
    {AssetKind::Text, "text"},
    {AssetKind::Texture, "texture"},
    {AssetKind::Model, "model"},
    {AssetKind::Audio, "audio"},
    {AssetKind::Font, "font"},
    {AssetKind::Shader, "shader"},
    {AssetKind::Template, "template"},
    {AssetKind::Scene, "scene"},
    {AssetKind::Material, "material"},
    {AssetKind::Curve, "curve"},
    {AssetKind::Clip, "clip"},
    {AssetKind::PhysicMaterial, "physicmat"},
    {AssetKind::Manifest, "manifest"},
}};

// Endings must be lower case, because KindOfFile() lowers the file name before comparing. Each
// starts with its only dot, so none is the tail of another and their order does not matter.
constexpr std::array<std::pair<std::string_view, AssetKind>, 18> kEndings{{
    {".bytes", AssetKind::Text},
    {".txt", AssetKind::Text},
    {".png", AssetKind::Texture},
    {".gltf", AssetKind::Model},
    {".glb", AssetKind::Model},
    {".ogg", AssetKind::Audio},
    {".wav", AssetKind::Audio},
    {".ttf", AssetKind::Font},
    {".otf", AssetKind::Font},
    {".glsl", AssetKind::Shader},
    {".vert", AssetKind::Shader},
    {".frag", AssetKind::Shader},
    {".template", AssetKind::Template},
    {".scene", AssetKind::Scene},
    {".material", AssetKind::Material},
    {".curve", AssetKind::Curve},
    {".clip", AssetKind::Clip},
    {".physicmat", AssetKind::PhysicMaterial},
}};

}  // namespace

std::string_view KindName(AssetKind kind) {
    for (auto& [each, name] : kNames)
        if (each == kind) return name;
    return "unknown";
}

// Matches exactly, case included, unlike KindOfFile(), where "Icon.PNG" is a texture.
std::optional<AssetKind> KindFromName(std::string_view name) {
    for (auto& [kind, each] : kNames)
        if (each == name) return kind;
    return std::nullopt;
}

std::optional<AssetKind> KindOfFile(std::string_view fileName) {
    std::string lower = text::ToLowerAscii(fileName);
    for (auto& [ending, kind] : kEndings)
        if (lower.ends_with(ending)) return kind;
    return std::nullopt;
}

// Clip falls to the default although its content is JSON, as the animation layer reads it.
bool IsJsonKind(AssetKind kind) {
    switch (kind) {
        case AssetKind::Template:
        case AssetKind::Scene:
        case AssetKind::Material:
        case AssetKind::PhysicMaterial:
        case AssetKind::Curve:
        case AssetKind::Manifest: return true;
        default: return false;
    }
}

}  // namespace kv::engine
