#pragma once

#include "image.h"

#include <string>
#include <vector>

namespace kv::sample {

/// One sprite of the interface atlas: its name, as the scripts ask for it, and its picture.
struct SpriteArt {
    std::string name;
    Image image;
};

/// The sprites of the interface: buttons, the joystick, skill icons, emoticons and the name-plate bar.
std::vector<SpriteArt> InterfaceSprites();

}  // namespace kv::sample
