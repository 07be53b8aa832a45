// Pictures as the promotion service hands them over: any bytes, decoded as PNG or JPEG under a side
// limit. A picture is refused or decoded whole; its pixels never exceed the limit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "ads/PictureDecoder.h"
#include "platform/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the side limit, so small limits are hit as often as the game's own.
    if (size < 1) return 0;
    const int limits[4] = {1, 16, 512, 2048};
    const int maxSide = limits[data[0] & 3];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    const std::optional<Adq::Picture> picture = Adq::DecodePicture(bytes, maxSide, &error);
    if (!picture) {
        fuzz::Check(!error.empty(), "a refused picture says why");
        return 0;
    }
    fuzz::Check(picture->width >= 1 && picture->height >= 1, "a decoded picture has pixels");
    fuzz::Check(picture->width <= maxSide && picture->height <= maxSide, "a decoded picture is within the limit");
    fuzz::Check(picture->rgba.size() == static_cast<size_t>(picture->width) * picture->height * 4,
                "the pixel buffer matches the size");
    std::shared_ptr<mm::Sprite> sprite = Adq::MakeSprite(*picture, "http://host/picture.png");
    fuzz::Check(
        sprite->texture && sprite->texture->width() == picture->width && sprite->texture->height() == picture->height,
        "a sprite made from a picture carries its pixels");
    return 0;
}
