#pragma once
// The shapes of UI drawing, apart from GL so they can be checked on their own: filled images (a bar
// shortened along an axis, or a pie cut of the rectangle), sliced and tiled images, aspect fitting, text
// line placement and the pixels a clip rectangle keeps.
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"

namespace mm::render {

/// The outline of the shown part of a Filled image, a convex polygon counter-clockwise or clockwise,
/// whose first point every triangle of a fan can share. `origin` is the fill origin of the method:
/// Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 0 bottom-left, 1 top-left, 2 top-right,
/// 3 bottom-right; Radial180 0 bottom, 1 left, 2 top, 3 right; Radial360 0 bottom, 1 right, 2 top, 3 left.
/// Empty for a fill of 0.
std::vector<Vector2> FilledShape(const Rect& r, FillMethod method, int origin, bool clockwise, float fill);
/// One textured quad of an image: where it goes and the part of the sprite it shows (texture
/// coordinates 0..1, origin bottom-left).
struct UiQuad {
    Rect rect;  ///< pixels
    Rect uv;    ///< sprite part
    /// Exact equality.
    bool operator==(const UiQuad&) const = default;
};
/// A nine-slice of a sprite of `spriteSize` pixels in r: the border (sprite pixels: x left, y bottom,
/// z right, w top) is drawn at `scale` screen pixels per sprite pixel, the edges stretch along, the
/// middle both ways. Borders wider or taller than r shrink in proportion to fit. Up to nine quads,
/// rows from the bottom, left to right in each; none of zero area.
std::vector<UiQuad> SlicedQuads(const Rect& r, Vector2 spriteSize, Vector4 border, float scale);
/// A tiled sprite in r: the border as in SlicedQuads, the edges tiled along their length and the middle
/// tiled both ways at the sprite's size (`scale` screen pixels per sprite pixel), from the bottom-left;
/// the last tile of a row or column is cut short with its texture part. A sprite with no middle part
/// stretches instead. At most kMaxTilesPerAxis tiles per axis: beyond that the tiles grow.
std::vector<UiQuad> TiledQuads(const Rect& r, Vector2 spriteSize, Vector4 border, float scale);
/// The limit on tiles along one axis of a tiled image.
inline constexpr int kMaxTilesPerAxis = 128;

/// Whole pixels for a scissor box.
struct PixelBox {
    int x, y, width, height;
    /// Exact equality.
    bool operator==(const PixelBox&) const = default;
};
/// The pixels whose centres lie in the clip rectangle (as triangles are filled), never negative in size.
PixelBox ScissorPixels(const Rect& clip);

/// The largest rectangle of this aspect (width / height) centred in r.
Rect FitAspect(const Rect& r, float aspect);

/// Where one line of text goes.
struct TextLinePlacement {
    float x;         ///< left end of the line, pixels
    float baseline;  ///< baseline height, pixels
};
/// Places line `index` of `count` lines of this width in r for the alignment.
TextLinePlacement PlaceTextLine(const Rect& r, TextAnchor alignment, float lineWidth, float lineHeight, float ascent,
                                int index, int count);

}  // namespace mm::render
