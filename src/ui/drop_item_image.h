#pragma once

#include <string>

namespace kv {

class MonoEntity;

/// Shows an interface sprite on the first sprite renderer of a dropped item ("ENTITY_SET_DROP_ITEM_IMG"), at half
/// size and lifted by an eighth of its height. A registered atlas gives the sprite with the atlas's material;
/// otherwise the bundle is loaded and its sprite of that name is shown with the renderer's own material. A
/// missing bundle or sprite is logged through the gated error log and changes nothing.
void ShowDropItemImage(MonoEntity& entity, const std::string& spriteName, const std::string& bundleName);

}  // namespace kv
