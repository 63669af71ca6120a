#pragma once

#include "engine/bundles/asset_kind.h"
#include "engine/core/asset.h"

#include <string>
#include <string_view>

namespace kv::engine {

/// A text asset (.bytes, .txt): its bytes as they were packed. Scripts and data tables read it.
class TextAsset final : public Asset {
public:
    TextAsset(std::string name, std::string bytes) : Asset(std::move(name)), m_bytes(std::move(bytes)) {}
    const std::string& bytes() const { return m_bytes; }
    std::string_view text() const { return m_bytes; }

private:
    std::string m_bytes;
};

/// An asset that keeps its standard file format (PNG, glTF, Ogg, WAV, TrueType, GLSL) until the part of the engine
/// that uses it decodes it.
class EncodedAsset final : public Asset {
public:
    EncodedAsset(std::string name, AssetKind kind, std::string format, std::string bytes)
        : Asset(std::move(name)), m_kind(kind), m_format(std::move(format)), m_bytes(std::move(bytes)) {}
    AssetKind kind() const { return m_kind; }
    /// The file format, as the file ending named it: "png", "gltf", "glb", "ogg", "wav", "ttf", "otf", "glsl".
    const std::string& format() const { return m_format; }
    const std::string& bytes() const { return m_bytes; }

private:
    AssetKind m_kind;
    std::string m_format;
    std::string m_bytes;
};

}  // namespace kv::engine

namespace kv::engine {

/// The format name of a content file, its ending in lower case without the dot ("png").
std::string FormatOfFile(std::string_view fileName);
/// Checks that bytes look like a file of the format (the signature of an image, a sound or a font; a glTF
/// document parses); raises kv::Error saying what is wrong.
void CheckEncodedBytes(std::string_view format, std::string_view bytes);

}  // namespace kv::engine
