#pragma once

#include "interface_art.h"

#include <vector>

namespace kv::sample {

/// The sprites of the skill bar that the common ones lack: the frost skill's icon and the cut scene's eye.
std::vector<SpriteArt> CombatSprites();

}  // namespace kv::sample
