#pragma once
// The real devices of a windowed run: the window's event loop hands every SDL event here, and the
// keyboard, mouse and gamepads reach the virtual axes and buttons (and the mouse reaches the UI).
#include <SDL2/SDL_events.h>

#include <optional>

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"

namespace mm::input {

/// Feeds one event of the window's event loop to the input layers: keys, mouse position, movement,
/// buttons and wheel, gamepads (opened when they connect; the first event starts SDL's game-controller
/// part once video runs), and focus loss (everything held lets go). Events before an engine with an
/// InputSubsystem exists are dropped.
void HandleSdlEvent(const SDL_Event& event);
/// Our key for an SDL key, or empty for keys the game has no name for.
std::optional<KeyCode> KeyFromSdl(SDL_Keycode key);

/// The size of the drawable area in pixels; the window sets it at start and on every resize.
void SetScreenSize(int width, int height);
/// The size of the drawable area (1280 × 720 until a window sets it).
Vector2 ScreenSize();

}  // namespace mm::input
