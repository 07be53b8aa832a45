#pragma once
// Pictures that arrive from the network (the promotion's icon and full-screen picture): PNG through
// libpng, JPEG through libjpeg, checked against size limits before a pixel is allocated, and turned
// into sprites that own their pixels and cover the whole image, pivot at the lower-left corner.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Sprite.h"

namespace Adq {

/// A decoded picture: 8-bit RGBA, bottom row first (as textures keep them, so a sprite takes the
/// pixels over without reordering or copying them).
struct Picture {
    int width = 0;              ///< pixels
    int height = 0;             ///< pixels
    std::vector<uint8_t> rgba;  ///< width * height * 4 bytes
};

/// Decodes a PNG or JPEG held in memory. nullopt, with the reason in `error`, for anything else, a
/// damaged file, or a picture wider or taller than `maxSide` pixels.
std::optional<Picture> DecodePicture(std::string_view bytes, int maxSide, std::string* error = nullptr);

/// A sprite over the whole picture (its lower-left corner is the sprite's origin) that owns the
/// picture's pixels, moved in; named after the last part of `source`.
std::shared_ptr<mm::Sprite> MakeSprite(Picture picture, const std::string& source);

}  // namespace Adq
