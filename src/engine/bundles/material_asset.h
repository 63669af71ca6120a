#pragma once

#include "engine/core/asset.h"
#include "engine/core/math.h"

#include <map>
#include <string>
#include <variant>

namespace kv::engine {

/// A material as a bundle holds it: the shader it is drawn with, looked up by name, and its named properties
/// (numbers, vectors or colours, textures). The renderer turns it into its own form.
class MaterialAsset final : public Asset {
public:
    using Property = std::variant<double, Vector4, AssetPtr>;

    MaterialAsset(std::string name, std::string shader, std::map<std::string, Property> properties)
        : Asset(std::move(name)), m_shader(std::move(shader)), m_properties(std::move(properties)) {}

    const std::string& shader() const { return m_shader; }
    const std::map<std::string, Property>& properties() const { return m_properties; }
    const Property* Find(const std::string& property) const {
        auto found = m_properties.find(property);
        return found == m_properties.end() ? nullptr : &found->second;
    }

private:
    std::string m_shader;
    std::map<std::string, Property> m_properties;
};

}  // namespace kv::engine
