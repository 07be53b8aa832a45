#pragma once
// The drawing quality the player chose on the settings screen, for the drawing code to follow. The
// window's multisampling is fixed when the window opens; the others may change at any frame.
namespace mm::render {

/// What the drawing code is asked to do.
struct RenderQuality {
    bool shadows = true;   ///< shadows may be drawn
    int multisampling = 0; ///< samples per pixel the window was asked for (0 off), from the next start
    int renderScale = 100; ///< the 3D view at this percent of the window's pixels, 50..100
};

/// The process-wide quality; the game sets it at start and when the player changes it.
RenderQuality& CurrentRenderQuality();

}  // namespace mm::render
