#pragma once

#include "interface_art.h"

#include <vector>

namespace kv::sample {

/// The sprites of the sample's panels: the round HUD icons (chat, ranking, tips, settings, shop) and the page dot.
std::vector<SpriteArt> PanelSprites();

}  // namespace kv::sample
