#pragma once
// GlRenderer: draws a frame of the running engine with OpenGL into an offscreen target of the screen's
// size: first the sun's shadow map (the depth of every opaque shape seen from the sun), then each camera
// in depth order (its clear, the opaque shapes and models, the sky where they left room, the shapes that
// blend, then particles, trails, lines and world-space canvases), then the screen-space UI. The target is
// shown in the window or read back for pictures.
//
// The static shapes' part of the shadow map is kept from frame to frame while the map's box stays where it
// is and they do not change; each frame copies back the part of it that what moves covered in the last
// frame or covers in this one, and draws what moves over it. Keeping it costs no draw call: a frame that
// draws them copies the result aside without drawing.
//
// The drawing quality (Quality.h) is followed at every frame: without shadows the map is not drawn; at a
// render scale below 100 % or with multisampling the 3D view is drawn into a target of its own (smaller,
// or with several samples a pixel) and then resolved and stretched onto the frame, and the UI is drawn
// over it at the frame's full size.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Font.h"
#include "platform/render/GlCore.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/UiBatchOrder.h"
#include "platform/render/UiMesh.h"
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

    /// Draws the current engine's scenes and UI at this size (pixels) into the target, or, `intoWindow`,
    /// straight into the current window's back buffer (when that has a depth buffer; else into the target).
    void DrawFrame(int width, int height, bool intoWindow = false);
    /// Copies the target to the window's framebuffer (call before presenting); nothing to do after a
    /// frame drawn straight into the window.
    void BlitToScreen(int width, int height);
    /// The last frame's pixels (the target's, or the window's back buffer), RGBA8, top row first (as
    /// picture files store them).
    std::vector<uint8_t> ReadPixels(int& width, int& height);
    /// Figures of the last DrawFrame.
    const RenderStats& stats() const { return stats_; }
    /// Merges static meshes and instances repeated ones, and draws the UI a run per texture (default); off,
    /// every part is a draw of its own in hierarchy order, the sky first, and the UI goes in its own order:
    /// the same picture, drawn plainly.
    void SetBatching(bool on) { batching_ = on; }
    /// Leaves out the back faces of shapes that shut a space in (default), in every pass that draws meshes;
    /// off, both faces of every triangle are drawn: the same picture, at more cost.
    void SetFaceCulling(bool on) { faceCulling_ = on; }
    /// The mesh draws of the last frame.
    const MeshBatcher& batcher() const { return batcher_; }
    /// The size and reach of the shadow map (the defaults suit the town).
    void SetShadowSettings(const ShadowSettings& settings) { shadowSettings_ = settings; }
    /// Size in pixels of the 3D view of the last frame (the frame's size times the render scale).
    int sceneWidth() const { return sceneWidth_; }
    int sceneHeight() const { return sceneHeight_; }
    /// Samples a pixel the 3D view of the last frame had (0: one, not multisampled).
    int sceneSamples() const { return sceneSamples_; }

private:
    // A framebuffer with a colour and a depth buffer.
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0, samples = 0;
    };
    static void EnsureTarget(Target& t, int width, int height, int samples);
    static void FreeTarget(Target& t);
    int SupportedSamples(int wanted);
    bool WindowHasDepth();
    // Texels [x0, x1) x [y0, y1) of the shadow map; empty when x0 >= x1 or y0 >= y1.
    struct TexelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
        TexelRect Union(const TexelRect& o) const;
    };
    void DrawShadowMap(float aspect);
    // The texels of a map of this size the moving opaque shapes can cover, seen from the sun through shadowBox_,
    // leaving out those whose shadow cannot fall into `view` (the planes, facing in, of what the camera sees)
    // before it reaches the lowest surface there is; castsIntoView_ says which of the frame's instances are
    // left in.
    TexelRect MovingCastersReach(int size, const std::array<Vector4, 6>& view, Vector3 sunDirection);
    // A depth texture of this size (made when 0) and, given `fbo`, a framebuffer drawing into it; `compared`:
    // for shadow lookups.
    static void MakeDepthMap(GLuint* fbo, GLuint& map, int size, bool compared);
    void ComposeScene();
    void DrawCamera(Camera& camera, float aspect);
    void DrawSky(Camera& camera, const Matrix4x4& view, const Matrix4x4& proj);
    // Back faces left out of what is drawn next (when culling is on), or both faces drawn.
    void CullBackFaces(bool on);
    void UseMeshProgram(const Matrix4x4& viewProj);
    void UseSurface(const SurfaceKey& key, const std::shared_ptr<Texture>& texture);
    void DrawOpaqueMeshes(const Matrix4x4& viewProj);
    void DrawOrderedMeshes(const Matrix4x4& viewProj);
    // Draws a group of the frame's instances with the coarsest cut that shows each of them as round as the fine one.
    void DrawGroup(const MeshBatcher::Group& g);
    void DrawEffects(Camera& camera, const Matrix4x4& viewProj);
    void DrawUi(Vector2 screen);
    // The number of a clip among this frame's (0: none).
    uint32_t UiClipIndex(const std::optional<Rect>& clip);
    void SetScissor(const std::optional<Rect>& clip);
    void DrawWorldCanvases(const Matrix4x4& viewProj);
    // `scale` is screen pixels per canvas unit (text sizes and sprite borders are in canvas units).
    void DrawGraphic(Graphic& g, const Rect& rect, float scale, float textOversample);
    void DrawImage(Image& image, Rect rect, float scale);
    void DrawText(Text& text, const Rect& rect, float scale, float oversample);

    GlCore core_;
    MeshBatcher batcher_;
    bool batching_ = true;
    bool faceCulling_ = true;
    Vector3 cameraPos_;      // the camera being drawn, for the fog
    ViewDetail viewDetail_;  // how large it shows things, for how finely round shapes are cut
    Fonts fonts_;
    bool fontsLoaded_ = false;
    Target frame_;  // the whole frame at the screen's size, when it is not drawn into the window
    Target out_;    // where this frame goes: frame_, or the window's buffer (framebuffer 0)
    bool intoWindow_ = false;
    int windowDepthBits_ = -1;  // of the window's buffer, asked once
    Target scene_;              // the 3D view when it is scaled or multisampled
    Target resolved_;           // a multisampled, scaled view resolved to one sample before it is stretched
    int sceneWidth_ = 0, sceneHeight_ = 0, sceneSamples_ = 0;
    int maxSamples_ = -1;     // the driver's limit, asked once
    int refusedSamples_ = 0;  // the last count the driver could not give (logged once)
    ShadowSettings shadowSettings_;
    GLuint shadowFbo_ = 0, shadowMap_ = 0;
    int shadowSize_ = 0;
    // How this frame's meshes read the map: None unless it holds this frame's shadows.
    MeshShadows meshShadows_ = MeshShadows::None;
    ShadowBox shadowBox_;
    // The static shapes' part of the map, kept while the box stays and they do not change.
    GLuint staticShadowMap_ = 0;
    bool staticShadowKept_ = false;   // staticShadowMap_ holds them
    bool staticShadowEmpty_ = false;  // none of them is in the box
    ShadowBox staticShadowBox_;
    uint64_t staticShadowVersion_ = 0;
    TexelRect movingShadow_;  // where the shapes that move were drawn into the map over the static ones
    float staticLowest_ = 0;  // the height of the lowest static surface, for the static shapes of this version
    uint64_t staticLowestVersion_ = 0;
    RenderStats stats_;
    std::vector<MeshBatcher::ShapeRange> passRanges_;  // where a pass's groups lie in its own list of instances
    std::vector<uint8_t> castsIntoView_;               // per frame instance: its shadow can fall into the view
    int frames_ = 0;
    std::vector<Graphic*> uiGraphics_;  // this frame's UI graphics in drawing order, for both UI passes
    UiMesh uiMesh_;                     // their triangles before they go to the batch
    std::vector<Rect> uiClips_;         // the screen UI's clips this frame, numbered from 1
    UiBatchOrder uiOrder_;
};

}  // namespace mm::render
