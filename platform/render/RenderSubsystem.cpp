/*
 * Steps particles, samples trails and draws frames. Effects enter the lists through TrackEffect,
 * and each pass over a list first drops the entries that are gone or disabled. Window frames and
 * pictures made on request both go through Draw, which has EnsureGl create the GL renderer at
 * first use, in the attached window's context or in an offscreen one. The renderer's GL objects
 * belong to that context, so changing the window discards the renderer. Frames drawn into the
 * window are also counted per scene for the log.
 */
#include "platform/render/RenderSubsystem.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/input/SdlDevices.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/Window.h"

namespace mm::render {

// Defined here, where GlRenderer and Window are complete types, because the header only declares
// them and unique_ptr needs the full type to delete them.
RenderSubsystem::RenderSubsystem() = default;

// Logs the last scene's figures, then deletes the renderer with its own context current. An
// existing offscreen window comes first, since it is opened only to hold the renderer.
RenderSubsystem::~RenderSubsystem() {
    ReportPace();
    if (gl_) {
        if (offscreen_)
            offscreen_->MakeCurrent();
        else if (window_)
            window_->MakeCurrent();
        gl_.reset();
    }
}

namespace {

template <class T>
void Add(std::vector<Ref<T>>& list, T* item) {
    // An effect that is switched off and on again between two passes is still in the list, and a
    // second entry would step it twice a frame.
    for (const Ref<T>& r : list)
        if (r.Get() == item) return;
    list.push_back(item);
}

// The live, active and enabled entries, in order, into `out` (reused from frame to frame so a frame
// allocates nothing); the others are dropped from the list.
template <class T>
const std::vector<T*>& Live(std::vector<Ref<T>>& list, std::vector<T*>& out) {
    // Alive() is tested first, so Get() is only dereferenced for objects that still exist.
    std::erase_if(list, [](const Ref<T>& r) { return !r.Alive() || !r.Get()->isActiveAndEnabled(); });
    out.clear();
    // Callers loop over this copy, so an effect that calls Track during the loop can grow the
    // tracked list without disturbing it; it gets its turn in the next pass.
    for (const Ref<T>& r : list) out.push_back(r.Get());
    return out;
}

}  // namespace

void RenderSubsystem::Track(ParticleSystem* effect) {
    Add(effects_, effect);
}
void RenderSubsystem::Track(TrailRenderer* trail) {
    Add(trails_, trail);
}

void TrackEffect(ParticleSystem* effect) {
    // Without an engine the announcement is dropped, not kept for later.
    if (!Engine::HasCurrent()) return;
    if (auto* r = Engine::Current().GetSubsystem<RenderSubsystem>()) r->Track(effect);
}

void TrackEffect(TrailRenderer* trail) {
    if (!Engine::HasCurrent()) return;
    if (auto* r = Engine::Current().GetSubsystem<RenderSubsystem>()) r->Track(trail);
}

void RenderSubsystem::SimulateEffects(float dt) {
    for (ParticleSystem* ps : Live(effects_, liveEffects_)) ps->Simulate(dt);
}

void RenderSubsystem::Render() {
    Engine& engine = Engine::Current();
    // Comes before the window check so that trails gather points in headless runs too.
    for (TrailRenderer* t : Live(trails_, liveTrails_)) t->Sample(engine.clock().time);
    if (!window_) return;
    std::string error;
    // The reason is not logged here. A failed start is remembered by EnsureGl, so later frames
    // return quickly instead of trying again.
    if (!Draw(window_->width(), window_->height(), true, &error)) return;
    gl_->BlitToScreen(window_->width(), window_->height());
    CountWindowFrame(engine);
}

void RenderSubsystem::CountWindowFrame(const Engine& engine) {
    const Scene* scene = engine.activeScene();
    // The stored scene pointer is only compared, never followed, and the name is a copy, so the
    // old scene's line can be logged after that scene is gone.
    if (scene != pace_.scene) {
        ReportPace();
        pace_ = {};
        pace_.scene = scene;
        pace_.sceneName = scene ? scene->name : "";
        pace_.first = std::chrono::steady_clock::now();
    }
    const int calls = gl_->stats().drawCalls;
    // The first frame sets the minimum directly; starting from 0 it would stay 0.
    pace_.minCalls = pace_.frames == 0 ? calls : std::min(pace_.minCalls, calls);
    pace_.maxCalls = std::max(pace_.maxCalls, calls);
    pace_.calls += calls;
    ++pace_.frames;
    pace_.last = std::chrono::steady_clock::now();
}

void RenderSubsystem::ReportPace() {
    // The first frame only starts the clock: a rate needs at least one whole frame after it.
    if (pace_.frames < 2) return;
    // With 61 frames and 2.0 s between the first and last stamps, 60 intervals give 30.0 a second,
    // while the average of draw calls divides by all 61.
    const double seconds = std::chrono::duration<double>(pace_.last - pace_.first).count();
    if (seconds <= 0) return;
    char line[256];
    std::snprintf(line, sizeof line,
                  "frames of %s: %d in %.1f s, %.1f a second; %d to %d draw calls a frame (%.0f on average)",
                  pace_.sceneName.c_str(), pace_.frames, seconds, (pace_.frames - 1) / seconds, pace_.minCalls,
                  pace_.maxCalls, static_cast<double>(pace_.calls) / pace_.frames);
    LogInfo(line);
    // Keeps a second call from logging the same frames again.
    pace_.frames = 0;
}

// Attaching the same window again changes nothing. After a null window, the next requested picture
// opens an offscreen one.
void RenderSubsystem::AttachWindow(Window* window) {
    if (window_ != window) {
        ReportPace();
        pace_ = {};
        // The old window must still exist at this point, because its context has to be current
        // while the renderer deletes its objects.
        if (gl_ && !offscreen_ && window_) window_->MakeCurrent();
        gl_.reset();  // GL objects belong to the old context
        offscreen_.reset();
        // A failure belongs to the old setup; clearing it lets EnsureGl try once more.
        glError_.clear();
    }
    window_ = window;
}

bool RenderSubsystem::EnsureGl(std::string* error) {
    if (gl_) return true;
    // An earlier failure is answered with the same reason, without a new attempt.
    if (!glError_.empty()) {
        if (error) *error = glError_;
        return false;
    }
    if (!window_) {
        WindowOptions options;
        const Vector2 size = input::ScreenSize();
        options.width = static_cast<int>(size.x);
        options.height = static_cast<int>(size.y);
        options.offscreen = true;
        std::string why;
        offscreen_ = Window::Open(options, &why);
        if (!offscreen_) {
            glError_ = "no OpenGL available for drawing (" + why + ")";
            if (error) *error = glError_;
            return false;
        }
        LogInfo("drawing offscreen with OpenGL " + offscreen_->glVersion());
    } else {
        window_->MakeCurrent();
    }
    try {
        gl_ = std::make_unique<GlRenderer>();
        // SetBatching and SetFaceCulling only store their value while there is no renderer, so the
        // stored choices are handed over here.
        gl_->SetBatching(batching_);
        gl_->SetFaceCulling(faceCulling_);
    } catch (const std::exception& e) {
        glError_ = std::string("OpenGL drawing cannot start: ") + e.what();
        offscreen_.reset();
        if (error) *error = glError_;
        return false;
    }
    return true;
}

bool RenderSubsystem::DrawNow(int width, int height, std::string* error) {
    return Draw(width, height, false, error);
}

bool RenderSubsystem::Draw(int width, int height, bool intoWindow, std::string* error) {
    if (!EnsureGl(error)) return false;
    // Asking for the window with none attached falls back to the target.
    gl_->DrawFrame(width, height, intoWindow && window_);
    return true;
}

void RenderSubsystem::SetBatching(bool on) {
    batching_ = on;
    if (gl_) gl_->SetBatching(on);
}

void RenderSubsystem::SetFaceCulling(bool on) {
    faceCulling_ = on;
    if (gl_) gl_->SetFaceCulling(on);
}

RenderStats RenderSubsystem::stats() const {
    return gl_ ? gl_->stats() : RenderStats{};
}

bool RenderSubsystem::Capture(std::vector<uint8_t>& rgba, int& width, int& height, std::string* error) {
    const Vector2 screen = input::ScreenSize();
    const int w = window_ ? window_->width() : static_cast<int>(screen.x);
    const int h = window_ ? window_->height() : static_cast<int>(screen.y);
    // With a window, the picture is the frame as it is drawn into the window.
    if (!Draw(w, h, window_ != nullptr, error)) return false;
    // ReadPixels fills in the size; when drawing fails, the caller's buffer and size stay
    // untouched.
    rgba = gl_->ReadPixels(width, height);
    return true;
}

bool RenderSubsystem::Screenshot(const std::string& file, std::string* error) {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (!Capture(pixels, w, h, error)) return false;
    // The last argument is the bytes per row: 4 for each pixel, with no padding.
    if (!stbi_write_png(file.c_str(), w, h, 4, pixels.data(), w * 4)) {
        if (error) *error = "cannot write the picture " + file;
        return false;
    }
    return true;
}

bool SaveScreenshot(const std::string& file, std::string* error) {
    RenderSubsystem* r = Engine::HasCurrent() ? Engine::Current().GetSubsystem<RenderSubsystem>() : nullptr;
    if (!r) {
        if (error) *error = "the engine has no drawing step";
        return false;
    }
    return r->Screenshot(file, error);
}

}  // namespace mm::render
