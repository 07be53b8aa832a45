#pragma once
// An axis-aligned rectangle on the screen: origin bottom-left, units are pixels (or canvas units).
#include "platform/core/Math.h"

namespace mm {

/// A screen rectangle by its lower-left corner and size.
struct Rect {
    float x = 0;       ///< left edge
    float y = 0;       ///< bottom edge
    float width = 0;   ///< extent to the right
    float height = 0;  ///< extent upwards

    /// Left edge.
    constexpr float xMin() const { return x; }
    /// Bottom edge.
    constexpr float yMin() const { return y; }
    /// Right edge.
    constexpr float xMax() const { return x + width; }
    /// Top edge.
    constexpr float yMax() const { return y + height; }
    /// Middle point.
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Width and height.
    constexpr Vector2 size() const { return {width, height}; }
    /// True when the point lies inside; the left and bottom edges belong to it, the right and top do not,
    /// so rectangles that share an edge never both claim a point.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    /// Exact equality.
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace mm
