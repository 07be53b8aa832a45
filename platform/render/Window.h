#pragma once
// Window: an SDL window with an OpenGL 3.3 core context. A visible window for play, or an offscreen one
// (SDL's offscreen video driver, GL through EGL) so a run without a display can still draw pictures.
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace mm::render {

/// How to open a window.
struct WindowOptions {
    std::string title = "mechmorph";  ///< caption
    int width = 1280;                 ///< drawable width, pixels
    int height = 720;                 ///< drawable height, pixels
    bool offscreen = false;           ///< no visible window: SDL's offscreen driver (EGL)
    bool fullscreen = false;          ///< start full screen (desktop resolution)
};

/// A window with a current GL context.
class Window {
public:
    /// Opens a window; null with the reason in `error` when there is no video or no GL 3.3.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
    /// True when a display server is named in the environment (X11 or Wayland).
    static bool DisplayAvailable();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Drawable size in pixels (changes when the window is resized).
    int width() const;
    int height() const;
    /// Shows the frame drawn into the default framebuffer.
    void Present();
    /// Switches between a window and full screen (desktop resolution).
    void ToggleFullscreen();
    /// True while full screen.
    bool fullscreen() const { return fullscreen_; }
    /// SDL's id of the window (events carry it).
    uint32_t id() const;
    /// True for an offscreen window.
    bool offscreen() const { return offscreen_; }
    /// "4.5 (Core Profile) Mesa ..." as the driver reports it.
    const std::string& glVersion() const { return glVersion_; }
    /// Makes this window's context current.
    void MakeCurrent();

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool offscreen_ = false;
    std::string glVersion_;
};

}  // namespace mm::render
