/*
 * Turns pixels made in memory into a sprite that holds its own texture.
 */
#include "platform/render/PictureSprite.h"

#include <algorithm>

#include "platform/render/Texture.h"

namespace mm::render {

std::shared_ptr<Sprite> MakePictureSprite(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    // The name is copied here because the sprite takes the original by move further down.
    auto texture = Texture::FromPixels(name, std::max(width, 0), std::max(height, 0), std::move(rgba));
    texture->wrapMode = TextureWrapMode::Clamp;  // a repeating edge would bleed into the opposite one
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->kind = SpriteKind::Picture;
    // Taken from the texture, so a width of -5 gives 0.
    sprite->size = {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    sprite->texture = std::move(texture);
    return sprite;
}

}  // namespace mm::render
