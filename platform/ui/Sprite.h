#pragma once
// Sprite: a picture for UI images. Either a PNG under content (decoded by the renderer; only its size
// is read here) or a small JSON description of a solid block: { "color": "#ff8800", "size": [64, 64] }.
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace mm {

/// What a sprite is made of.
enum class SpriteKind { Picture, Solid };

/// A UI picture asset; shared by every image that shows it.
class Sprite {
public:
    std::string name;                 ///< file name without folder and extension
    std::string path;                 ///< content path it was loaded from; empty for sprites made in code
    SpriteKind kind = SpriteKind::Solid;  ///< Picture: the PNG at `path`; Solid: a block of `color`
    Vector2 size{0, 0};               ///< pixels (a picture's own size; a solid's declared size)
    Color color = Color::white();     ///< a solid's colour; white for pictures

    /// Loads a ".png" (must exist and be a PNG) or a ".json" sprite description under content;
    /// throws ContentError naming the path on anything else.
    static std::shared_ptr<Sprite> LoadAsset(const std::string& path);
    /// A solid sprite made in code.
    static std::shared_ptr<Sprite> MakeSolid(std::string name, Color color, Vector2 size);
};

}  // namespace mm
