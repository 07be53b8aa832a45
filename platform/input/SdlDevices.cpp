#include "platform/input/SdlDevices.h"

namespace mm::input {
namespace {

Vector2 screenSize{1280, 720};

}  // namespace

void HandleSdlEvent(const SDL_Event& /*event*/) {}

void SetScreenSize(int width, int height) {
    screenSize = Vector2(static_cast<float>(width), static_cast<float>(height));
}

Vector2 ScreenSize() { return screenSize; }

}  // namespace mm::input
