#pragma once
// The real devices of a windowed run: the window's event loop hands every SDL event here, and the
// keyboard, mouse and gamepads reach the virtual axes and buttons (and the mouse reaches the UI).
#include <SDL2/SDL_events.h>

#include "platform/core/Math.h"

namespace mm::input {

/// Feeds one event of the window's event loop to the input layers.
void HandleSdlEvent(const SDL_Event& event);

/// The size of the drawable area in pixels; the window sets it at start and on every resize.
void SetScreenSize(int width, int height);
/// The size of the drawable area (1280 × 720 until a window sets it).
Vector2 ScreenSize();

}  // namespace mm::input
