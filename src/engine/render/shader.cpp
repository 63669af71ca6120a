/*
 * Turns shader text into Shader objects and keeps them by name for lookup. A source first has its
 * include lines replaced by the stored parts, then its header lines are read, and the finished
 * shader replaces any other of its name. Parts are stored as raw text and expanded only when a
 * shader takes them in, so a part must be added before the shaders that use it, but parts may be
 * added in any order among themselves. Parsing reports errors by throwing; AddShader turns them
 * into a log line and a null result.
 */
#include "engine/render/shader.h"

#include "base/error.h"
#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/core/engine.h"

#include <algorithm>
#include <optional>

namespace kv::engine {
namespace {

constexpr std::string_view kHeader = "//!";

// Reads the words after "property:". For "_Color color 1 0.5 0" the name is _Color, the kind is
// color, and words 2 to 4 fill value[0] to value[2], leaving value[3] at 0. Words past the fourth
// number are ignored. A texture takes a default texture's name instead of numbers and keeps
// "white" when none is given.
ShaderProperty ParseProperty(const std::vector<std::string>& words, std::string_view origin) {
    if (words.size() < 2) throw Error("shader {}: a property needs a name and a kind", origin);
    ShaderProperty property;
    property.name = words[0];
    const std::string& kind = words[1];
    if (kind == "texture") {
        property.kind = ShaderProperty::Kind::Texture;
        if (words.size() > 2) property.defaultTexture = words[2];
        return property;
    }
    if (kind == "float")
        property.kind = ShaderProperty::Kind::Float;
    else if (kind == "color")
        property.kind = ShaderProperty::Kind::Color;
    else if (kind == "vector")
        property.kind = ShaderProperty::Kind::Vector;
    else
        throw Error("shader {}: property {} has the unknown kind {}", origin, property.name, kind);
    for (size_t i = 2; i < words.size() && i < 6; ++i) {
        auto number = text::ParseNumber(words[i]);
        if (!number) throw Error("shader {}: property {} has the value {}", origin, property.name, words[i]);
        property.value[static_cast<int>(i - 2)] = static_cast<float>(*number);
    }
    return property;
}

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    // Repeated spaces produce empty pieces, which are dropped so that word positions stay fixed
    // for ParseProperty.
    for (auto& word : text::Split(line, ' '))
        if (!text::Trim(word).empty()) words.emplace_back(text::Trim(word));
    return words;
}

}  // namespace

// Header lines are picked up anywhere in the text, not just at the top, and without regard to
// #ifdef. That lets an included part carry property lines, and lets the full-screen passes put
// their name after the common opening. When a setting occurs twice the later line wins, while
// property lines add up.
std::shared_ptr<Shader> Shader::FromSource(std::string_view source, std::string_view origin) {
    Shader parsed("");  // the header's values, before the name is known
    std::string name;
    for (auto& rawLine : text::Split(source, '\n')) {
        std::string_view line = text::Trim(rawLine);
        if (!line.starts_with(kHeader)) continue;
        line = text::Trim(line.substr(kHeader.size()));
        auto colon = line.find(':');
        if (colon == std::string_view::npos) throw Error("shader {}: header line '{}' has no ':'", origin, line);
        std::string key(text::Trim(line.substr(0, colon)));
        std::string_view value = text::Trim(line.substr(colon + 1));
        if (key == "name")
            name = value;
        else
            parsed.ReadHeader(key, value, origin);
    }
    if (name.empty()) throw Error("shader {} has no '//! name:' line", origin);
    auto shader = std::make_shared<Shader>(name);
    // The header lines stay in the stored source; they begin with //, so GLSL reads them as
    // comments.
    shader->m_source = source;
    shader->m_origin = origin;
    shader->m_queue = parsed.m_queue;
    shader->m_blend = parsed.m_blend;
    shader->m_zWrite = parsed.m_zWrite;
    shader->m_cull = parsed.m_cull;
    shader->m_properties = std::move(parsed.m_properties);
    return shader;
}

void Shader::ReadHeader(const std::string& key, std::string_view value, std::string_view origin) {
    if (key == "queue") {
        auto queue = text::ParseInt(value);
        if (!queue) throw Error("shader {}: queue '{}' is not a number", origin, value);
        m_queue = static_cast<int>(*queue);
    } else if (key == "blend") {
        if (value == "alpha")
            m_blend = BlendMode::Alpha;
        else if (value == "additive")
            m_blend = BlendMode::Additive;
        else if (value == "off")
            m_blend = BlendMode::Off;
        else
            throw Error("shader {}: unknown blend '{}'", origin, value);
    } else if (key == "zwrite") {
        m_zWrite = value != "off";
    } else if (key == "cull") {
        m_cull = value == "off" ? CullMode::Off : value == "front" ? CullMode::Front : CullMode::Back;
    } else if (key == "property") {
        m_properties.push_back(ParseProperty(Words(value), origin));
    } else {
        throw Error("shader {}: unknown header '{}'", origin, key);
    }
}

// The library is a service of the engine, so without a running engine there is nothing to search
// and the result is null.
std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    if (!Engine::Running()) return nullptr;
    return Engine::Current().Service<ShaderLibrary>().Find(name);
}

// The pointer refers into this shader's own list, so it must not outlive the shader. If a name was
// declared twice, the first declaration is found.
const ShaderProperty* Shader::FindProperty(std::string_view name) const {
    for (auto& property : m_properties)
        if (property.name == name) return &property;
    return nullptr;
}

void ShaderLibrary::Add(ShaderPtr shader) {
    if (!shader) return;
    // Names stay unique because the old entry goes before the new one is appended. Holders of the
    // old pointer keep the old shader alive and do not switch to the new one.
    std::erase_if(m_shaders, [&](const ShaderPtr& known) { return known->name() == shader->name(); });
    m_shaders.push_back(std::move(shader));
}

namespace {
// This also begins with kHeader, but "include" is not a key that ReadHeader knows, so the line
// must be removed before a part's text reaches FromSource. AddPart does that.
constexpr std::string_view kPartHeader = "//! include:";
constexpr std::string_view kIncludeLine = "#include \"";

/// The part name of an `#include "NAME"` line; none for any other line.
std::optional<std::string_view> IncludedPart(std::string_view line) {
    std::string_view trimmed = text::Trim(line);
    if (!trimmed.starts_with(kIncludeLine)) return std::nullopt;
    std::string_view name = trimmed.substr(kIncludeLine.size());
    // Text after the closing quote is dropped; with no closing quote, the rest of the line is the
    // name.
    return name.substr(0, name.find('"'));
}
}  // namespace

std::optional<std::string> ShaderLibrary::PartNameOf(std::string_view source) {
    for (auto& line : text::Split(source, '\n'))
        if (std::string_view trimmed = text::Trim(line); trimmed.starts_with(kPartHeader))
            return std::string(text::Trim(trimmed.substr(kPartHeader.size())));
    return std::nullopt;
}

std::vector<std::string> ShaderLibrary::IncludesOf(std::string_view source) {
    std::vector<std::string> names;
    for (auto& line : text::Split(source, '\n'))
        if (auto name = IncludedPart(line)) names.emplace_back(*name);
    return names;
}

// Copies the source line by line, putting a part's expanded text where its include line stood. A
// part included twice is inserted twice. The source itself is depth 0, so parts may nest to depth
// 8; the limit also ends the recursion when a part includes itself, directly or through another.
std::string ShaderLibrary::Expand(std::string_view source, std::string_view origin, int depth) const {
    if (depth > 8) throw Error("shader {} includes parts more than 8 deep", origin);
    std::string out;
    for (auto& line : text::Split(source, '\n')) {
        auto name = IncludedPart(line);
        if (!name) {
            out.append(line).push_back('\n');
            continue;
        }
        auto part = std::find_if(m_parts.begin(), m_parts.end(), [&](auto& known) { return known.first == *name; });
        if (part == m_parts.end()) throw Error("shader {} includes '{}', which is not loaded", origin, *name);
        out += Expand(part->second, origin, depth + 1);
    }
    return out;
}

void ShaderLibrary::AddPart(std::string_view source) {
    auto name = PartNameOf(source);
    if (!name) return;
    std::string body;
    for (auto& line : text::Split(source, '\n'))
        if (!text::Trim(line).starts_with(kPartHeader)) body.append(line).push_back('\n');
    // Later shaders get the new text, but those already built hold their own expanded source and
    // do not change.
    std::erase_if(m_parts, [&](auto& known) { return known.first == *name; });
    m_parts.emplace_back(std::move(*name), std::move(body));
}

ShaderPtr ShaderLibrary::AddShader(std::string_view source, std::string_view origin) {
    try {
        // Expansion has to come first: FromSource does not follow includes, and property lines
        // inside parts would otherwise be missed.
        auto shader = Shader::FromSource(Expand(source, origin), origin);
        Add(shader);
        return shader;
    } catch (const std::exception& e) {
        log::Error("{}", e.what());
        return nullptr;
    }
}

bool ShaderLibrary::AddSource(std::string_view source, std::string_view origin) {
    if (!PartNameOf(source)) return AddShader(source, origin) != nullptr;
    AddPart(source);
    return true;
}

size_t ShaderLibrary::LoadFolder(const std::filesystem::path& folder) {
    size_t added = 0;
    std::error_code error;
    std::vector<std::filesystem::path> paths;
    for (auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".glsl") paths.push_back(entry.path());
    // Directory order is unspecified, so sorting decides which of two files declaring the same
    // shader name wins: the later path.
    std::sort(paths.begin(), paths.end());
    std::vector<std::pair<std::filesystem::path, std::string>> sources;
    for (auto& path : paths)
        if (auto source = files::TryRead(path)) sources.emplace_back(path, std::move(*source));
    // Shared parts before the shaders that take them in.
    std::stable_partition(sources.begin(), sources.end(),
                          [](auto& entry) { return PartNameOf(entry.second).has_value(); });
    for (auto& [path, source] : sources) {
        const bool part = PartNameOf(source).has_value();
        // Parts are added but not counted, and neither are shaders that fail. A shader that
        // replaces an earlier one still counts.
        if (AddSource(source, path.filename().string()) && !part) ++added;
    }
    if (error) log::Error("shader folder {} cannot be read: {}", folder.string(), error.message());
    return added;
}

ShaderPtr ShaderLibrary::Find(std::string_view name) const {
    for (auto& shader : m_shaders)
        if (shader->name() == name) return shader;
    return nullptr;
}

}  // namespace kv::engine
