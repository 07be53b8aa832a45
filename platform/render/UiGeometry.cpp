#include "platform/render/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace mm::render {
namespace {

// Point where a ray from c (inside or on the edge of r) at `deg` degrees leaves r.
Vector2 Exit(const Rect& r, Vector2 c, float deg) {
    const float dx = Mathf::Cos(deg * Mathf::Deg2Rad), dy = Mathf::Sin(deg * Mathf::Deg2Rad);
    float t = Mathf::Infinity;
    if (dx > 1e-6f) t = std::min(t, (r.xMax() - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.x - c.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.yMax() - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.y - c.y) / dy);
    if (!std::isfinite(t)) t = 0;
    return {c.x + dx * t, c.y + dy * t};
}

std::vector<Vector2> Radial(const Rect& r, float range, int origin, bool clockwise, float fill) {
    origin = ((origin % 4) + 4) % 4;
    // Pivot of the pie and the counter-clockwise start of its span for each origin.
    Vector2 c = r.center();
    float start = 0;
    if (range == 90) {
        const Vector2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
        const float starts[4] = {0, -90, 180, 90};
        c = corners[origin];
        start = starts[origin];
    } else if (range == 180) {
        const Vector2 edges[4] = {{c.x, r.y}, {r.x, c.y}, {c.x, r.yMax()}, {r.xMax(), c.y}};
        const float starts[4] = {0, -90, 180, 90};
        c = edges[origin];
        start = starts[origin];
    } else {
        const float starts[4] = {-90, 0, 90, 180};
        start = starts[origin];
    }
    const float sweep = range * fill;
    float from = start, to = start + sweep;
    if (clockwise) {
        from = range == 360 ? start : start + range;
        to = from - sweep;
    }
    const float lo = std::min(from, to), hi = std::max(from, to);
    // The arc's ends, evenly spaced angles between and the corners' angles, so corners stay sharp.
    std::vector<float> angles = {lo, hi};
    const int steps = std::max(2, static_cast<int>(sweep / 10));
    for (int i = 1; i < steps; ++i)
        angles.push_back(lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(steps));
    const Vector2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    for (const Vector2& k : corners) {
        if ((k - c).sqrMagnitude() < 1e-6f) continue;
        float a = Mathf::Atan2(k.y - c.y, k.x - c.x) * Mathf::Rad2Deg;
        for (float turn : {-720.0f, -360.0f, 0.0f, 360.0f, 720.0f})
            if (a + turn > lo && a + turn < hi) angles.push_back(a + turn);
    }
    std::sort(angles.begin(), angles.end());
    std::vector<Vector2> out = {c};
    for (float a : angles) out.push_back(Exit(r, c, a));
    return out;
}

// One strip of an image along an axis: from..to on the screen, showing uv0..uv1 of the sprite.
struct Span {
    float from, to, uv0, uv1;
};

// The border sides of one axis in screen pixels, shrunk in proportion when they do not both fit.
std::pair<float, float> FitBorder(float low, float high, float length) {
    const float sum = low + high;
    if (sum > length && sum > 0) {
        const float k = std::max(length, 0.0f) / sum;
        return {low * k, high * k};
    }
    return {low, high};
}

// The strips of one axis: the low border, the middle (one stretched strip, or tiles of `tile` pixels
// when tiling), the high border; strips of no length are left out.
std::vector<Span> AxisSpans(float start, float length, float spriteLength, float borderLow, float borderHigh,
                            float scale, bool tiled) {
    const auto [low, high] = FitBorder(borderLow * scale, borderHigh * scale, length);
    const float uvLow = borderLow / spriteLength, uvHigh = 1 - borderHigh / spriteLength;
    const float middleFrom = start + low, middleTo = start + length - high;
    std::vector<Span> spans;
    if (low > 0) spans.push_back({start, middleFrom, 0, uvLow});
    if (middleTo > middleFrom) {
        float tile = (spriteLength - borderLow - borderHigh) * scale;
        if (!tiled || tile <= 0) {
            spans.push_back({middleFrom, middleTo, uvLow, uvHigh});
        } else {
            const float middle = middleTo - middleFrom;
            tile = std::max(tile, middle / static_cast<float>(kMaxTilesPerAxis));
            const int count = static_cast<int>(std::ceil(middle / tile - 1e-4f));
            for (int i = 0; i < count; ++i) {
                const float from = middleFrom + tile * static_cast<float>(i);
                const float to = i + 1 == count ? middleTo : from + tile;  // the last one ends the middle
                const float part = std::min(1.0f, (to - from) / tile);
                spans.push_back({from, to, uvLow, uvLow + (uvHigh - uvLow) * part});
            }
        }
    }
    if (high > 0) spans.push_back({middleTo, start + length, uvHigh, 1});
    return spans;
}

std::vector<UiQuad> Grid(const Rect& r, Vector2 spriteSize, Vector4 border, float scale, bool tiled) {
    if (r.width <= 0 || r.height <= 0) return {};
    if (spriteSize.x <= 0 || spriteSize.y <= 0) return {{r, {0, 0, 1, 1}}};
    const std::vector<Span> columns = AxisSpans(r.x, r.width, spriteSize.x, border.x, border.z, scale, tiled);
    const std::vector<Span> rows = AxisSpans(r.y, r.height, spriteSize.y, border.y, border.w, scale, tiled);
    std::vector<UiQuad> quads;
    quads.reserve(columns.size() * rows.size());
    for (const Span& row : rows)
        for (const Span& col : columns)
            quads.push_back({{col.from, row.from, col.to - col.from, row.to - row.from},
                             {col.uv0, row.uv0, col.uv1 - col.uv0, row.uv1 - row.uv0}});
    return quads;
}

}  // namespace

std::vector<UiQuad> SlicedQuads(const Rect& r, Vector2 spriteSize, Vector4 border, float scale) {
    return Grid(r, spriteSize, border, scale, false);
}

std::vector<UiQuad> TiledQuads(const Rect& r, Vector2 spriteSize, Vector4 border, float scale) {
    return Grid(r, spriteSize, border, scale, true);
}

PixelBox ScissorPixels(const Rect& clip) {
    // Pixel i covers [i, i + 1): it is kept when its centre i + 0.5 lies in [min, max).
    auto first = [](float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); };
    const int x0 = first(clip.x), y0 = first(clip.y);
    return {x0, y0, std::max(0, first(clip.xMax()) - x0), std::max(0, first(clip.yMax()) - y0)};
}

std::vector<Vector2> FilledShape(const Rect& r, FillMethod method, int origin, bool clockwise, float fill) {
    fill = Mathf::Clamp01(fill);
    if (fill <= 0) return {};
    switch (method) {
        case FillMethod::Horizontal: {
            const float w = r.width * fill, x = origin == 1 ? r.xMax() - w : r.x;
            return {{x, r.y}, {x + w, r.y}, {x + w, r.yMax()}, {x, r.yMax()}};
        }
        case FillMethod::Vertical: {
            const float h = r.height * fill, y = origin == 1 ? r.yMax() - h : r.y;
            return {{r.x, y}, {r.xMax(), y}, {r.xMax(), y + h}, {r.x, y + h}};
        }
        case FillMethod::Radial90:
            return Radial(r, 90, origin, clockwise, fill);
        case FillMethod::Radial180:
            return Radial(r, 180, origin, clockwise, fill);
        case FillMethod::Radial360:
            return Radial(r, 360, origin, clockwise, fill);
    }
    return {};
}

Rect FitAspect(const Rect& r, float aspect) {
    if (aspect <= 0 || r.height <= 0) return r;
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        return {r.x + (r.width - w) / 2, r.y, w, r.height};
    }
    const float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

TextLinePlacement PlaceTextLine(const Rect& r, TextAnchor alignment, float lineWidth, float lineHeight, float ascent,
                                int index, int count) {
    const int a = static_cast<int>(alignment);
    const int column = a % 3, row = a / 3;  // 0 left / upper, 1 centre / middle, 2 right / lower
    const float block = lineHeight * static_cast<float>(count);
    float top = r.yMax();
    if (row == 1)
        top = r.y + (r.height + block) / 2;
    else if (row == 2)
        top = r.y + block;
    float x = r.x;
    if (column == 1)
        x = r.x + (r.width - lineWidth) / 2;
    else if (column == 2)
        x = r.xMax() - lineWidth;
    // Leave the line gap below the text, so a single line sits visually centred.
    const float descent = lineHeight - ascent;
    const float baseline = top - ascent - lineHeight * static_cast<float>(index) + (row == 1 ? descent * 0.25f : 0);
    return {x, baseline};
}

}  // namespace mm::render
