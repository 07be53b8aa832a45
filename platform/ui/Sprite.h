#pragma once
// Sprite: a picture for UI images. Either a PNG under content (decoded by the renderer; only its size
// is read here) or a small JSON description: a solid block { "color": "#ff8800", "size": [64, 64] }, or a
// PNG with more to say { "picture": "textures/Panel.png" }, or an icon of the UI font's icon face (or any
// character) { "glyph": "\uf023", "color": "#ffffff" }, drawn as large as fits in the image and
// centred. The picture and solid forms may give a "border":
// [left, bottom, right, top] in the sprite's pixels, the frame a Sliced image keeps unstretched.
// A picture made in code (one downloaded, for example) owns its texture instead of naming a file.
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace mm {

class Texture;

/// What a sprite is made of.
enum class SpriteKind { Picture, Solid, Glyph };

/// A UI picture asset; shared by every image that shows it.
class Sprite {
public:
    std::string name;  ///< file name without folder and extension
    std::string path;  ///< content path it was loaded from; empty for sprites made in code
    SpriteKind kind = SpriteKind::
        Solid;  ///< Picture: the PNG at `path` (or `texture`); Solid: a block of `color`; Glyph: `glyph` in `color`
    Vector2 size{0, 0};            ///< pixels (a picture's own size; a solid's declared size)
    Color color = Color::white();  ///< a solid's or glyph's colour; white for pictures
    std::string picture;           ///< a picture's PNG under content (its own path for a ".png" sprite)
    /// A picture's pixels made in code, drawn instead of a file (render::MakePictureSprite); else null.
    std::shared_ptr<Texture> texture;
    std::string glyph;  ///< a glyph sprite's character (UTF-8; icons are U+F000 and up)
    /// The frame kept at its size when a Sliced or Tiled image stretches the sprite, in the sprite's
    /// pixels: x left, y bottom, z right, w top (default none). Sprite pixels are canvas units.
    Vector4 border;

    /// Loads a ".png" (must exist and be a PNG) or a ".json" sprite description under content;
    /// throws ContentError naming the path (and the JSON key) on anything else. A border must fit in
    /// the sprite's size.
    static std::shared_ptr<Sprite> LoadAsset(const std::string& path);
    /// True when a border is set (Sliced and Tiled images then keep it).
    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
    /// A solid sprite made in code.
    static std::shared_ptr<Sprite> MakeSolid(std::string name, Color color, Vector2 size);
};

}  // namespace mm
