#include "engine/render/material.h"

#include "base/error.h"
#include "base/log.h"

#include <nlohmann/json.hpp>

namespace kv::engine {
namespace {

Vector4 ReadNumbers(const nlohmann::json& value, Vector4 fallback, std::string_view what) {
    if (value.is_number()) return Vector4(value.get<float>());
    if (!value.is_array()) throw Error("material value {} is not a number list", what);
    for (size_t i = 0; i < value.size() && i < 4; ++i) {
        if (!value[i].is_number()) throw Error("material value {} holds something that is not a number", what);
        fallback[static_cast<int>(i)] = value[i].get<float>();
    }
    return fallback;
}

}  // namespace

Material::Material(ShaderPtr shader, std::string name) : Asset(std::move(name)), m_shader(std::move(shader)) {}

Material::Material(const Material& other, std::string name)
    : Asset(std::move(name)), m_shader(other.m_shader), m_queue(other.m_queue), m_entries(other.m_entries) {}

std::shared_ptr<Material> Material::FromJson(std::string_view bytes, std::string name,
                                             const TextureResolver& textures) {
    auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) throw Error("material {} is not a JSON object", name);
    std::string shaderName = json.value("shader", "");
    auto shader = Shader::Find(shaderName);
    if (!shader) log::Error("material {} names the shader '{}', which is not loaded", name, shaderName);
    auto material = std::make_shared<Material>(shader, name);
    try {
        if (json.contains("renderQueue")) material->m_queue = json["renderQueue"].get<int>();
        // Each section is held in a local: iterating a temporary's items would outlive it.
        const auto colors = json.value("colors", nlohmann::json::object());
        const auto vectors = json.value("vectors", nlohmann::json::object());
        const auto floats = json.value("floats", nlohmann::json::object());
        const auto textureSection = json.value("textures", nlohmann::json::object());
        for (auto& [key, value] : colors.items()) material->Touch(key).vector = ReadNumbers(value, {0, 0, 0, 1}, key);
        for (auto& [key, value] : vectors.items()) material->Touch(key).vector = ReadNumbers(value, {0, 0, 0, 0}, key);
        for (auto& [key, value] : floats.items()) material->Touch(key).vector = ReadNumbers(value, {0, 0, 0, 0}, key);
        for (auto& [key, value] : textureSection.items()) {
            auto& entry = material->Touch(key);
            entry.hasTexture = true;
            std::string textureName = value.is_string() ? value.get<std::string>() : value.value("name", "");
            if (value.is_object()) {
                Vector4 scale = ReadNumbers(value.value("scale", nlohmann::json::array({1, 1})), {1, 1, 0, 0}, key);
                Vector4 offset = ReadNumbers(value.value("offset", nlohmann::json::array({0, 0})), {0, 0, 0, 0}, key);
                entry.scaleOffset = {scale.x, scale.y, offset.x, offset.y};
            }
            if (textureName.empty()) continue;
            entry.texture = textures ? textures(textureName) : nullptr;
            if (!entry.texture)
                log::Error("material {} names the texture '{}', which is not loaded", name, textureName);
        }
    } catch (const nlohmann::json::exception& e) {
        throw Error("material {} has a value of the wrong kind: {}", name, e.what());
    }
    return material;
}

int Material::renderQueue() const {
    if (m_queue >= 0) return m_queue;
    return m_shader ? m_shader->renderQueue() : 2000;
}

Material::Entry* Material::FindEntry(std::string_view name) {
    for (auto& entry : m_entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

const Material::Entry* Material::FindEntry(std::string_view name) const {
    return const_cast<Material*>(this)->FindEntry(name);
}

Material::Entry& Material::Touch(std::string_view name) {
    if (auto* entry = FindEntry(name)) return *entry;
    m_entries.push_back(Entry{std::string(name)});
    return m_entries.back();
}

Material::Value Material::Lookup(std::string_view name) const {
    Value value;
    if (auto* entry = FindEntry(name)) {
        value.vector = entry->vector;
        value.texture = entry->texture;
        value.scaleOffset = entry->scaleOffset;
        value.set = true;
        if (entry->hasTexture || entry->texture) return value;
    }
    if (const ShaderProperty* property = m_shader ? m_shader->FindProperty(name) : nullptr) {
        if (property->kind == ShaderProperty::Kind::Texture) {
            if (!value.texture)
                value.texture = property->defaultTexture == "black"  ? Texture2D::Black()
                                : property->defaultTexture == "gray" ? Texture2D::Gray()
                                                                     : Texture2D::White();
        } else if (!value.set) {
            value.vector = property->value;
        }
        value.set = true;
    }
    return value;
}

bool Material::HasProperty(std::string_view name) const {
    return FindEntry(name) || (m_shader && m_shader->FindProperty(name));
}

float Material::GetFloat(std::string_view name) const { return Lookup(name).vector.x; }
void Material::SetFloat(std::string_view name, float value) { Touch(name).vector = Vector4(value, 0, 0, 0); }

Color Material::GetColor(std::string_view name) const {
    Value value = Lookup(name);
    if (!value.set) return {0, 0, 0, 0};
    return {value.vector.r, value.vector.g, value.vector.b, value.vector.a};
}
void Material::SetColor(std::string_view name, const Color& color) {
    Touch(name).vector = Vector4(color.r, color.g, color.b, color.a);
}

Vector4 Material::GetVector(std::string_view name) const { return Lookup(name).vector; }
void Material::SetVector(std::string_view name, const Vector4& value) { Touch(name).vector = value; }

TexturePtr Material::GetTexture(std::string_view name) const {
    auto* entry = FindEntry(name);
    return entry ? entry->texture : nullptr;
}
void Material::SetTexture(std::string_view name, TexturePtr texture) {
    auto& entry = Touch(name);
    entry.texture = std::move(texture);
    entry.hasTexture = true;
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    Vector4 so = Lookup(name).scaleOffset;
    return {so.x, so.y};
}
void Material::SetTextureScale(std::string_view name, const Vector2& scale) {
    auto& entry = Touch(name);
    entry.scaleOffset.x = scale.x;
    entry.scaleOffset.y = scale.y;
}
Vector2 Material::GetTextureOffset(std::string_view name) const {
    Vector4 so = Lookup(name).scaleOffset;
    return {so.z, so.w};
}
void Material::SetTextureOffset(std::string_view name, const Vector2& offset) {
    auto& entry = Touch(name);
    entry.scaleOffset.z = offset.x;
    entry.scaleOffset.w = offset.y;
}

}  // namespace kv::engine
