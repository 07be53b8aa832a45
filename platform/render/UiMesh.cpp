/*
 * Collects UI triangles into one vertex array, cutting it into pieces whenever a graphic begins or
 * the texture changes, and growing each piece's box as vertices arrive. Clear comes first, since
 * it sets the white texture that Triangle compares against. Batch then replays single pieces by
 * index, in whatever order the caller picks.
 */
#include "platform/render/UiMesh.h"

#include <algorithm>

namespace mm::render {

void UiMesh::Clear(GLuint white) {
    pieces_.clear();
    first_.clear();
    vertices_.clear();
    white_ = white;
    clip_ = 0;
    open_ = false;
}

void UiMesh::BeginGraphic(uint32_t clip) {
    clip_ = clip;
    // Makes no piece yet: the next Triangle opens one, so a graphic without triangles leaves no
    // empty piece behind.
    open_ = false;
}

void UiMesh::Triangle(GLuint texture, const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    const uint32_t key = texture == white_ ? 0 : texture;
    if (!open_ || pieces_.back().texture != key) {
        // The box starts as a point at `a`; starting at zero would stretch it to the origin.
        pieces_.push_back({Rect{a.x, a.y, 0, 0}, key, clip_});
        first_.push_back(static_cast<uint32_t>(vertices_.size()));
        open_ = true;
    }
    Rect& box = pieces_.back().bounds;
    float x0 = box.x, y0 = box.y, x1 = box.xMax(), y1 = box.yMax();
    for (const BatchVertex* v : {&a, &b, &c}) {
        x0 = std::min(x0, v->x), y0 = std::min(y0, v->y), x1 = std::max(x1, v->x), y1 = std::max(y1, v->y);
        vertices_.push_back(*v);
    }
    box = {x0, y0, x1 - x0, y1 - y0};
}

void UiMesh::Quad(GLuint texture, const BatchVertex& a, const BatchVertex& b, const BatchVertex& c,
                  const BatchVertex& d) {
    Triangle(texture, a, b, c);
    Triangle(texture, a, c, d);
}

void UiMesh::Batch(uint32_t i, GlCore& core) const {
    // With first_ = {0, 6} and 9 vertices, piece 0 spans 0..5 and piece 1 spans 6..8.
    const uint32_t end = i + 1 < first_.size() ? first_[i + 1] : static_cast<uint32_t>(vertices_.size());
    const GLuint texture = pieces_[i].texture;
    for (uint32_t v = first_[i]; v + 3 <= end; v += 3)
        core.BatchTriangle(texture, vertices_[v], vertices_[v + 1], vertices_[v + 2]);
}

void UiMesh::Batch(uint32_t i, GlCore& core, const Matrix4x4& transform) const {
    const uint32_t end = i + 1 < first_.size() ? first_[i + 1] : static_cast<uint32_t>(vertices_.size());
    const GLuint texture = pieces_[i].texture;
    auto carried = [&](const BatchVertex& v) {
        // Works on a copy, so stored vertices and bounds stay untransformed.
        BatchVertex out = v;
        const Vector3 p = transform.MultiplyPoint3x4({v.x, v.y, v.z});
        out.x = p.x, out.y = p.y, out.z = p.z;
        return out;
    };
    for (uint32_t v = first_[i]; v + 3 <= end; v += 3)
        core.BatchTriangle(texture, carried(vertices_[v]), carried(vertices_[v + 1]), carried(vertices_[v + 2]));
}

}  // namespace mm::render
