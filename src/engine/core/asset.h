#pragma once

#include <memory>
#include <string>

namespace kv::engine {

/// Base of loaded assets (textures, meshes, clips, sounds, text): plain shared records, kept alive by whoever holds
/// them. The bundle layer makes them; the engine only passes them around.
class Asset {
public:
    explicit Asset(std::string name) : m_name(std::move(name)) {}
    virtual ~Asset() = default;
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};

using AssetPtr = std::shared_ptr<Asset>;

}  // namespace kv::engine
