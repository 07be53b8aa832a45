#pragma once
// Pictures that arrive from the network (the promotion's icon and full-screen picture): PNG through
// libpng, JPEG through libjpeg, checked against size limits before a pixel is allocated, and turned
// into sprites that cover the whole image with the pivot at the lower-left corner.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Sprite.h"

namespace Adq {

/// A decoded picture: 8-bit RGBA, rows from the top.
struct Picture {
    int width = 0;              ///< pixels
    int height = 0;             ///< pixels
    std::vector<uint8_t> rgba;  ///< width * height * 4 bytes
};

/// A sprite made from downloaded pixels. The UI's Sprite keeps only a size (and a content path for
/// pictures), so the pixels ride along here until sprites can carry them themselves.
class DecodedSprite : public mm::Sprite {
public:
    Picture picture;             ///< the pixels
    mm::Vector2 pivot{0, 0};     ///< lower-left corner
    mm::Vector2 rectMin{0, 0};   ///< the sprite's rectangle starts at the image's corner...
    mm::Vector2 rectSize{0, 0};  ///< ...and covers all of it, pixels
};

/// The decoded sprite behind a sprite made by MakeSprite, or null for any other sprite (content
/// pictures have a path, solids are not pictures).
const DecodedSprite* AsDecoded(const mm::Sprite* sprite);

/// Decodes a PNG or JPEG held in memory. nullopt, with the reason in `error`, for anything else, a
/// damaged file, or a picture wider or taller than `maxSide` pixels.
std::optional<Picture> DecodePicture(std::string_view bytes, int maxSide, std::string* error = nullptr);

/// A sprite over the whole picture, pivot (0, 0); named after the last part of `source`.
std::shared_ptr<mm::Sprite> MakeSprite(Picture picture, const std::string& source);

}  // namespace Adq
