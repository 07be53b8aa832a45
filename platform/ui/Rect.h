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
    /// True when the two rectangles share some area (touching edges do not count).
    constexpr bool Overlaps(const Rect& o) const {
        return x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax();
    }
    /// The part both rectangles cover; zero width or height (at the nearer edge) when they do not meet.
    constexpr Rect Intersection(const Rect& o) const {
        const float left = x > o.x ? x : o.x, bottom = y > o.y ? y : o.y;
        const float right = xMax() < o.xMax() ? xMax() : o.xMax(), top = yMax() < o.yMax() ? yMax() : o.yMax();
        return {left, bottom, right > left ? right - left : 0, top > bottom ? top - bottom : 0};
    }
    /// Exact equality.
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace mm
