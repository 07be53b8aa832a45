#include "app/WindowLoop.h"

#include <SDL2/SDL.h>

#include "platform/input/SdlDevices.h"
#include "platform/render/Window.h"
#include "platform/services/Application.h"

namespace mm::app {
namespace {

// Longest real time one frame may cover (after a stall the game slows down instead of jumping).
constexpr double kMaxFrameSeconds = 0.25;
// Frames per second when the game asks for no target.
constexpr int kDefaultFrameRate = 60;

}  // namespace

WindowHooks::WindowHooks(render::Window& window) : window_(window) {
    input::SetScreenSize(window_.width(), window_.height());
    lastCounter_ = SDL_GetPerformanceCounter();
}

double WindowHooks::BeforeFrame(double /*simulatedSeconds*/) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) App().Quit(0);
        if (!devices_) continue;
        input::HandleSdlEvent(e);
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            input::SetScreenSize(window_.width(), window_.height());
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            if (e.key.keysym.sym == SDLK_F11) {
                window_.ToggleFullscreen();
                input::SetScreenSize(window_.width(), window_.height());
            }
        }
    }
    const unsigned long long now = SDL_GetPerformanceCounter();
    double seconds = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    frameStart_ = now;
    if (seconds > kMaxFrameSeconds) seconds = kMaxFrameSeconds;
    return seconds > 0 ? seconds : 1e-4;
}

void WindowHooks::AfterFrame() {
    window_.Present();
    // The platform's default pace is 60 frames a second (vertical sync does not pace every display,
    // a virtual one never).
    const int target = App().targetFrameRate() > 0 ? App().targetFrameRate() : kDefaultFrameRate;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    const double wait = 1.0 / target - spent;
    if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
}

}  // namespace mm::app
