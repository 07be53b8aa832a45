#pragma once
// The drawing step of the frame. Every frame, headless too, it advances particle systems (in the
// animation step, scaled time) and records trail points (in the drawing step, after LateUpdate moved
// things). With a window attached it draws the frame into it; without one it draws only when a picture
// is asked for, into an offscreen window made on first use. A windowed run logs, per scene, the frames
// it drew, how many a second and the draw calls a frame took.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/render/GlCore.h"

namespace mm {
class ParticleSystem;
class TrailRenderer;
}  // namespace mm

namespace mm::render {

class GlRenderer;
class Window;

/// Particles, trails and drawing.
class RenderSubsystem : public Subsystem {
public:
    RenderSubsystem();
    ~RenderSubsystem() override;

    void SimulateEffects(float dt) override;
    void Render() override;

    /// Draws every frame into this window from now on (null: stop drawing); the caller keeps it alive
    /// and presents it.
    void AttachWindow(Window* window);
    /// The window frames are drawn into, or null.
    Window* window() const { return window_; }
    /// Draws the frame as it stands and writes it to a PNG file; false with the reason when there is no
    /// GL at all or the file cannot be written.
    bool Screenshot(const std::string& file, std::string* error);
    /// Draws the frame now at this size into the GL target (no window needed once GL is up); false with
    /// the reason when no GL context can be made.
    bool DrawNow(int width, int height, std::string* error);
    /// Draws the frame as it stands and reads it back: RGBA8, top row first; false with the reason when
    /// there is no GL.
    bool Capture(std::vector<uint8_t>& rgba, int& width, int& height, std::string* error);
    /// Figures of the last drawn frame.
    RenderStats stats() const;
    /// Static batching and instancing of meshes and the UI's runs by texture (on by default); off draws
    /// every part on its own, the plain way, to compare pictures with.
    void SetBatching(bool on);
    /// Leaves out the back faces of shapes that shut a space in (on by default); off draws both faces of
    /// every triangle, the same picture, to compare with.
    void SetFaceCulling(bool on);

    /// Effects announce themselves when enabled, so the frame steps need not search the scenes; the
    /// lists forget them once they are gone or switched off (they announce themselves again).
    void Track(ParticleSystem* effect);
    void Track(TrailRenderer* trail);

private:
    // Frames drawn into the window since the active scene changed.
    struct Pace {
        const Scene* scene = nullptr;
        std::string sceneName;
        int frames = 0;
        int minCalls = 0, maxCalls = 0;
        long long calls = 0;
        std::chrono::steady_clock::time_point first, last;
    };
    bool EnsureGl(std::string* error);
    // Draws into the window's own buffer when `intoWindow` and a window is attached, else into the target.
    bool Draw(int width, int height, bool intoWindow, std::string* error);
    void CountWindowFrame(const Engine& engine);
    void ReportPace();

    Window* window_ = nullptr;
    std::unique_ptr<Window> offscreen_;
    std::unique_ptr<GlRenderer> gl_;
    std::string glError_;  // why GL could not be made (tried once)
    bool batching_ = true;
    bool faceCulling_ = true;
    std::vector<Ref<ParticleSystem>> effects_;  // in the order they were enabled
    std::vector<Ref<TrailRenderer>> trails_;
    std::vector<ParticleSystem*> liveEffects_;  // scratch lists of one frame
    std::vector<TrailRenderer*> liveTrails_;
    Pace pace_;
};

/// Tells the current engine's drawing step (if any) about an enabled effect or trail.
void TrackEffect(ParticleSystem* effect);
void TrackEffect(TrailRenderer* trail);

/// Writes a picture of the current engine's frame (through its RenderSubsystem); false with the reason.
bool SaveScreenshot(const std::string& file, std::string* error);

}  // namespace mm::render
