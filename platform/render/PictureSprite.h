#pragma once
// Sprites over pixels made in code rather than loaded from content (a picture that came over the
// network, say): the sprite owns a texture of those pixels, and UI images draw it like any picture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Sprite.h"

namespace mm::render {

/// A picture sprite covering all of `width` x `height` RGBA8 texels, bottom row first (as textures keep
/// them). The texels are moved into the sprite's texture, never copied; a buffer of the wrong size is
/// cut or padded with opaque white. Sampled bilinear, clamped at the edges.
std::shared_ptr<Sprite> MakePictureSprite(std::string name, int width, int height, std::vector<uint8_t> rgba);

}  // namespace mm::render
