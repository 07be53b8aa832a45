#pragma once
// The shapes of UI drawing, apart from GL so they can be checked on their own: filled images (a bar
// shortened along an axis, or a pie cut of the rectangle), aspect fitting and text line placement.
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
