#pragma once

#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv::engine {

/// A shader with the values of its properties: colours, floats, vectors and textures with their scale and
/// offset. Renderers share a material asset; a renderer's own copy is a new Material made from the shared one.
/// Reading a property the material does not set gives the shader's default. Bundles hold materials in their own
/// form (render_assets.h).
class Material final : public Asset {
public:
    explicit Material(ShaderPtr shader, std::string name = "Material");
    /// A new material with the shader, values and queue of another.
    Material(const Material& other, std::string name);

    const ShaderPtr& shader() const { return m_shader; }
    void SetShader(ShaderPtr shader) { m_shader = std::move(shader); }
    /// The material's own queue, or the shader's when it sets none (-1).
    int renderQueue() const;
    void SetRenderQueue(int queue) { m_queue = queue; }

    bool HasProperty(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& color);
    Vector4 GetVector(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& value);
    TexturePtr GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, TexturePtr texture);
    Vector2 GetTextureScale(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vector2& scale);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vector2& offset);

    /// The main colour "_Color" and the main texture "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& color) { SetColor("_Color", color); }
    TexturePtr mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(TexturePtr texture) { SetTexture("_MainTex", std::move(texture)); }

    /// A value as the drawing side reads it: set by the material, else the shader's default, else nothing.
    struct Value {
        Vector4 vector{0, 0, 0, 0};
        TexturePtr texture;
        Vector4 scaleOffset{1, 1, 0, 0};
        bool set = false;
    };
    Value Lookup(std::string_view name) const;

private:
    struct Entry {
        std::string name;
        Vector4 vector{0, 0, 0, 0};
        TexturePtr texture;
        Vector4 scaleOffset{1, 1, 0, 0};
        bool hasTexture = false;
    };
    Entry* FindEntry(std::string_view name);
    const Entry* FindEntry(std::string_view name) const;
    Entry& Touch(std::string_view name);

    ShaderPtr m_shader;
    int m_queue = -1;
    std::vector<Entry> m_entries;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace kv::engine
