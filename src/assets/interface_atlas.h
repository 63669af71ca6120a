#pragma once

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/component_type.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

/// The atlas component of an interface sprite bundle: the material its sprites are drawn with and its sprites by
/// name. The two arrays come from the atlas asset; entry i of one belongs to entry i of the other.
class InterfaceAtlas final : public engine::Component {
public:
    static constexpr std::string_view kName = "InterfaceAtlas";
    static void Describe(engine::ComponentTypeBuilder<InterfaceAtlas>& type) {
        type.Field("uiMaterial", &InterfaceAtlas::uiMaterial)
            .Field("_spritenames", &InterfaceAtlas::_spritenames)
            .Field("_sprites", &InterfaceAtlas::_sprites);
    }

    /// Builds the name table once. Names beyond the shorter array have no sprite; a repeated name keeps its first.
    void Init();
    /// The sprite of that name; null when the atlas has none or Init has not run.
    engine::AssetPtr GetSprite(std::string_view spriteName) const;

    engine::AssetPtr uiMaterial;
    std::vector<std::string> _spritenames;
    std::vector<engine::AssetPtr> _sprites;

private:
    std::map<std::string, engine::AssetPtr, std::less<>> dicSprites;
    bool _init = false;
};

}  // namespace kv
