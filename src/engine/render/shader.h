#pragma once

#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/render/gpu_resource.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::engine {

enum class BlendMode : uint8_t { Off, Alpha, Additive };
enum class CullMode : uint8_t { Back, Front, Off };

/// A property a shader reads, with the value a material that does not set it gets.
struct ShaderProperty {
    enum class Kind : uint8_t { Float, Color, Vector, Texture };
    std::string name;
    Kind kind = Kind::Float;
    Vector4 value{0, 0, 0, 0};
    std::string defaultTexture = "white";  // "white", "black" or "gray"
};

/// A GLSL ES 3 program in one source, with its name and drawing state in header lines:
///
///     //! name: ShaderLevel/SL_Charactor/AlphaTest
///     //! queue: 2450                 (geometry 2000 by default; 2500 and up is drawn back to front)
///     //! blend: alpha | additive | off
///     //! zwrite: on | off
///     //! cull: back | front | off
///     //! property: _Color color 1 1 1 1
///     //! property: _MainTex texture white
///
/// The source is compiled twice, once with KV_VERTEX and once with KV_FRAGMENT defined, after the engine's
/// prelude of matrices, lighting, shadows, lightmaps and fog (see shader_prelude.cpp).
class Shader final : public Asset {
public:
    /// Reads the header lines; raises kv::Error, naming the origin, when the name is missing or a line is wrong.
    static std::shared_ptr<Shader> FromSource(std::string_view source, std::string_view origin);
    /// The shader of that name among those loaded in the running engine, or null.
    static std::shared_ptr<Shader> Find(std::string_view name);

    explicit Shader(std::string name) : Asset(std::move(name)) {}

    const std::string& source() const { return m_source; }
    const std::string& origin() const { return m_origin; }
    int renderQueue() const { return m_queue; }
    BlendMode blend() const { return m_blend; }
    bool zWrite() const { return m_zWrite; }
    CullMode cull() const { return m_cull; }
    const std::vector<ShaderProperty>& properties() const { return m_properties; }
    const ShaderProperty* FindProperty(std::string_view name) const;

    GpuResource& gpu() const { return m_gpu; }
    /// Set once compiling failed, so that the failure is logged once and the shader is not tried again.
    bool& brokenFlag() const { return m_broken; }

private:
    /// Takes one header line other than the name; raises kv::Error for a wrong one.
    void ReadHeader(const std::string& key, std::string_view value, std::string_view origin);

    std::string m_source;
    std::string m_origin;
    int m_queue = 2000;
    BlendMode m_blend = BlendMode::Off;
    bool m_zWrite = true;
    CullMode m_cull = CullMode::Back;
    std::vector<ShaderProperty> m_properties;
    mutable GpuResource m_gpu;
    mutable bool m_broken = false;
};

using ShaderPtr = std::shared_ptr<Shader>;

/// The shaders of the running engine by name; bundles add theirs as they load. A later shader of the same name
/// replaces the earlier one. A source whose header says `//! include: NAME` is a shared part that shaders take
/// in with a line `#include "NAME"` (its property lines come along); parts are added before the shaders that
/// use them.
class ShaderLibrary {
public:
    void Add(ShaderPtr shader);
    /// Adds a shader from its source, its parts taken in; null, after one log line naming the origin, when the
    /// source is broken or includes a part not added.
    ShaderPtr AddShader(std::string_view source, std::string_view origin);
    /// Adds a shared part, or replaces the part of its name.
    void AddPart(std::string_view source);
    /// Adds a shader or a shared part from its source; false, after one log line, when a shader cannot be added.
    bool AddSource(std::string_view source, std::string_view origin);
    /// Adds every .glsl file of a folder, the shared parts first; returns how many shaders were added.
    size_t LoadFolder(const std::filesystem::path& folder);
    ShaderPtr Find(std::string_view name) const;
    size_t size() const { return m_shaders.size(); }

    /// The name a shared part's `//! include:` line gives it; none for a shader.
    static std::optional<std::string> PartNameOf(std::string_view source);
    /// The parts a source takes in with `#include "NAME"` lines, in their order.
    static std::vector<std::string> IncludesOf(std::string_view source);

private:
    std::string Expand(std::string_view source, std::string_view origin, int depth = 0) const;

    std::vector<ShaderPtr> m_shaders;
    std::vector<std::pair<std::string, std::string>> m_parts;  // name and source of the shared parts
};

}  // namespace kv::engine
