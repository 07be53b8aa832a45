#pragma once
// The drawing quality the player chose on the settings screen, for the drawing code to follow; the
// drawing reads it at every frame, so a change shows at once.
namespace mm::render {

/// How fine the sun's shadows are: Low has a smaller map over a shorter distance.
enum class ShadowDetail { Low, High };

/// What the drawing code is asked to do.
struct RenderQuality {
    bool shadows = true;                             ///< the sun casts shadows (a shadow map)
    ShadowDetail shadowDetail = ShadowDetail::High;  ///< with shadows, their map's size and reach
    int multisampling = 0;  ///< samples per pixel of the 3D view (0 off; more than the driver offers: its most)
    int renderScale = 100;  ///< the 3D view at this percent of the window's pixels, 50..100, stretched to the window
};

/// The process-wide quality; the game sets it at start and when the player changes it.
RenderQuality& CurrentRenderQuality();

}  // namespace mm::render
