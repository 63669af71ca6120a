/*
 * Turns a stored field value into a sprite, passing an existing sprite through and wrapping a bare
 * texture.
 */
#include "engine/gui/sprite.h"

#include "engine/render/texture.h"

namespace kv::engine {

SpritePtr FieldCodec<SpritePtr>::Decode(const FieldValue& value, std::string_view field) {
    if (std::holds_alternative<std::monostate>(value)) return {};
    auto* asset = std::get_if<AssetPtr>(&value);
    if (!asset) ThrowFieldKind(field, "an asset");
    if (!*asset) return {};
    if (auto sprite = std::dynamic_pointer_cast<Sprite>(*asset)) return sprite;
    auto texture = std::dynamic_pointer_cast<Texture>(*asset);
    if (!texture) ThrowFieldKind(field, "a sprite or a texture");
    const Vector2 size{static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    // A 64 by 32 texture gets the rectangle 0, 0, 64, 32. Each decode makes a new Sprite, even for
    // the same texture.
    return std::make_shared<Sprite>(texture->name(), texture, size, Rect{0, 0, size.x, size.y});
}

}  // namespace kv::engine
