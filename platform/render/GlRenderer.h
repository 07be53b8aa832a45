#pragma once
// GlRenderer: draws a frame of the running engine with OpenGL into an offscreen target of the screen's
// size: each camera in depth order (its clear, the opaque shapes and models, the sky where they left room,
// the shapes that blend, then particles, trails, lines and world-space canvases), then the screen-space
// UI. The target is shown in the window or read back for pictures.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Font.h"
#include "platform/render/GlCore.h"
#include "platform/ui/Rect.h"

namespace mm {
class Camera;
class Graphic;
class Image;
class Text;
}  // namespace mm

namespace mm::render {

/// Draws engine frames; needs a current GL 3.3 context for its whole life.
class GlRenderer {
public:
    /// Sets up shaders and buffers; throws std::runtime_error when the driver refuses them.
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Draws the current engine's scenes and UI at this size (pixels) into the target.
    void DrawFrame(int width, int height);
    /// Copies the target to the window's framebuffer (call before presenting).
    void BlitToScreen(int width, int height);
    /// The target's pixels, RGBA8, top row first (as picture files store them).
    std::vector<uint8_t> ReadPixels(int& width, int& height);
    /// Figures of the last DrawFrame.
    const RenderStats& stats() const { return stats_; }
    /// Merges static meshes and instances repeated ones (default); off, every part is a draw of its own
    /// in hierarchy order, the sky first: the same picture, drawn plainly.
    void SetBatching(bool on) { batching_ = on; }
    /// The mesh draws of the last frame.
    const MeshBatcher& batcher() const { return batcher_; }

private:
    void EnsureTarget(int width, int height);
    void DrawCamera(Camera& camera, float aspect);
    void DrawSky(Camera& camera, const Matrix4x4& view, const Matrix4x4& proj);
    void UseMeshProgram(const Matrix4x4& viewProj);
    void UseSurface(const SurfaceKey& key, const std::shared_ptr<Texture>& texture);
    void DrawOpaqueMeshes(const Matrix4x4& viewProj);
    void DrawOrderedMeshes(const Matrix4x4& viewProj);
    void DrawEffects(Camera& camera, const Matrix4x4& viewProj);
    void DrawUi(Vector2 screen);
    void SetScissor(const std::optional<Rect>& clip);
    void DrawWorldCanvases(const Matrix4x4& viewProj);
    // `scale` is screen pixels per canvas unit (text sizes and sprite borders are in canvas units).
    void DrawGraphic(Graphic& g, const Rect& rect, float scale, float textOversample);
    void DrawImage(Image& image, Rect rect, float scale);
    void DrawText(Text& text, const Rect& rect, float scale, float oversample);

    GlCore core_;
    MeshBatcher batcher_;
    bool batching_ = true;
    Vector3 cameraPos_;  // the camera being drawn, for the fog
    Fonts fonts_;
    bool fontsLoaded_ = false;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    RenderStats stats_;
    int frames_ = 0;
    std::vector<Graphic*> uiGraphics_;  // this frame's UI graphics in drawing order, for both UI passes
};

}  // namespace mm::render
