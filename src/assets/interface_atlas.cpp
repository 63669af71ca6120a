/*
 * Turns the atlas's two parallel arrays into a name table that Init fills once and GetSprite only
 * reads, so array changes after Init are not seen.
 */
#include "assets/interface_atlas.h"

#include <algorithm>

namespace kv {

void InterfaceAtlas::Init() {
    if (_init) return;
    const size_t pairs = std::min(_spritenames.size(), _sprites.size());
    for (size_t i = 0; i < pairs; ++i) dicSprites.emplace(_spritenames[i], _sprites[i]);
    _init = true;
}

engine::AssetPtr InterfaceAtlas::GetSprite(std::string_view spriteName) const {
    auto found = dicSprites.find(spriteName);
    return found == dicSprites.end() ? nullptr : found->second;
}

}  // namespace kv
