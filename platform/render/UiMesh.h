#pragma once
// The triangles of a frame's UI kept a piece per graphic, with the box each piece covers and the texture
// it reads, so that the pieces can be put in another order before they reach the batch.
#include <cstdint>
#include <vector>

#include "platform/render/GlCore.h"
#include "platform/render/UiBatchOrder.h"

namespace mm::render {

/// UI triangles in pieces of one texture and clip.
class UiMesh {
public:
    /// Forgets the pieces (keeping the storage); `white` is the texture that counts as plain white.
    void Clear(GLuint white);
    /// Starts the piece of the next graphic, cut by this clip (0: none).
    void BeginGraphic(uint32_t clip);
    /// Adds a triangle with a texture (0 or the white one: plain) to the current piece, or to a new one when
    /// the piece reads another texture.
    void Triangle(GLuint texture, const BatchVertex& a, const BatchVertex& b, const BatchVertex& c);
    /// Adds a quad (two triangles a-b-c, a-c-d).
    void Quad(GLuint texture, const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const BatchVertex& d);
    /// The pieces so far, in the order they were made; the texture of a plain one is 0.
    const std::vector<UiBatchItem>& pieces() const { return pieces_; }
    /// Adds piece `i`'s triangles to the batch.
    void Batch(uint32_t i, GlCore& core) const;
    /// Adds piece `i`'s triangles to the batch, their points carried through `transform` (affine).
    void Batch(uint32_t i, GlCore& core, const Matrix4x4& transform) const;

private:
    std::vector<UiBatchItem> pieces_;
    std::vector<uint32_t> first_;  // the first vertex of each piece; its last ends where the next begins
    std::vector<BatchVertex> vertices_;
    GLuint white_ = 0;
    uint32_t clip_ = 0;
    bool open_ = false;  // the last piece belongs to the current graphic
};

}  // namespace mm::render
