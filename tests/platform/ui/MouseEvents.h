#pragma once
// The mouse as SDL reports it to the game, for tests that go through the real pointer path.
#include <SDL2/SDL.h>

#include "platform/input/SdlDevices.h"

namespace mm::test {

/// One SDL mouse event at window pixels (x, y) from the top-left corner: a motion by (dx, dy), or a
/// press or release of the left button.
inline void SendMouse(Uint32 type, int x, int y, int dx = 0, int dy = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    input::HandleSdlEvent(e);
}

}  // namespace mm::test
