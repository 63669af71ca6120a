/*
 * Keeps a material's own property values by name and fills the gaps from its shader when they are
 * read. Setters go through Touch, which finds or adds the one entry of a name; the getters other
 * than GetTexture go through Lookup, which merges that entry with the shader's property. An entry
 * carries a vector, a texture and a scale with offset side by side, whichever of them was set.
 */
#include "engine/render/material.h"

namespace kv::engine {
Material::Material(ShaderPtr shader, std::string name) : Asset(std::move(name)), m_shader(std::move(shader)) {}

// The entries are copied, so setting a value on one material later leaves the other unchanged.
Material::Material(const Material& other, std::string name)
    : Asset(std::move(name)), m_shader(other.m_shader), m_queue(other.m_queue), m_entries(other.m_entries) {}

int Material::renderQueue() const {
    // Any negative queue counts as unset; without a shader the result is 2000.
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

// The reference holds only until another entry is added, since the list may then move.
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
        // A texture that was set ends the search even when it is null, so a null texture is not
        // replaced by the default.
        if (entry->hasTexture || entry->texture) return value;
    }
    if (const ShaderProperty* property = m_shader ? m_shader->FindProperty(name) : nullptr) {
        if (property->kind == ShaderProperty::Kind::Texture) {
            // An entry with only a scale still gets the default texture: after SetTextureScale
            // alone, Lookup gives the shader's texture with that scale. Names other than "black"
            // and "gray" give white.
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
    // Only the material's own texture is returned; the shader's default comes through Lookup.
    auto* entry = FindEntry(name);
    return entry ? entry->texture : nullptr;
}
void Material::SetTexture(std::string_view name, TexturePtr texture) {
    auto& entry = Touch(name);
    entry.texture = std::move(texture);
    entry.hasTexture = true;
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    // Scale is in x and y, offset in z and w; an unknown name gives scale 1, 1.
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
