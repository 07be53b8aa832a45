/*
 * Translates SDL events into calls on the current InputSubsystem's InputState. HandleSdlEvent is
 * the entry point: it starts gamepad support when video is up, looks up the state afresh for each
 * event, then converts key codes, coordinates and axis ranges with the helpers above it. Open
 * controllers are kept in a map shared by OpenPad and ClosePad, which work even while no state
 * exists. The drawable size is the other shared value; it has to be kept current through
 * SetScreenSize, because mouse positions are scaled by it.
 */
#include "platform/input/SdlDevices.h"

#include <SDL2/SDL.h>

#include <map>

#include "platform/core/Log.h"
#include "platform/input/InputSubsystem.h"

namespace mm::input {
namespace {

Vector2 screenSize{1280, 720};
// Each entry holds one open SDL reference, taken in OpenPad and given back in ClosePad.
std::map<SDL_JoystickID, SDL_GameController*> pads;  // open gamepads by instance id

// Asked for anew on each event and null without a current subsystem, so callers test the result
// before use and do not keep it.
InputState* Devices() {
    InputSubsystem* s = InputSubsystem::Current();
    return s ? &s->state() : nullptr;
}

// Plain arithmetic on the code with no range check; callers keep i inside a run of consecutive
// enumerators.
KeyCode Offset(KeyCode first, int i) {
    return static_cast<KeyCode>(static_cast<int>(first) + i);
}

// SDL reports the mouse in window points, top-left origin; the game wants drawable pixels, bottom-left.
Vector2 ToScreen(Uint32 windowId, int x, int y) {
    float sx = 1, sy = 1;
    // Without video or a known window the scale stays 1, and only the vertical flip is applied.
    if (SDL_Window* window = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetWindowFromID(windowId) : nullptr) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        // A window with a zero side would otherwise cause a division by zero.
        if (w > 0 && h > 0) {
            sx = screenSize.x / static_cast<float>(w);
            sy = screenSize.y / static_cast<float>(h);
        }
    }
    // With a 1280 × 720 drawable in a 640 × 360 window both scales are 2, so the window point
    // (100, 90) becomes (200, 720 - 180) = (200, 540).
    return {static_cast<float>(x) * sx, screenSize.y - static_cast<float>(y) * sy};
}

// Gives the offset from Mouse0. SDL numbers the middle button before the right one, while here
// right is 1 and middle is 2, so subtracting one from SDL's number would swap them. Other buttons
// give -1, which the caller drops.
int MouseBit(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

// Takes a device index, which is only a position in SDL's current list. The map is keyed by the
// instance id instead, since that stays with the pad while it is connected and is what the removal
// event carries.
void OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (pads.contains(id)) {
        // SDL counts opens of the same controller, so this gives back only the extra reference and
        // the stored handle stays usable.
        SDL_GameControllerClose(pad);  // already open: the added event repeats the start-up scan
        return;
    }
    pads[id] = pad;
    const char* name = SDL_GameControllerName(pad);
    LogInfo(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
}

// Closes and forgets the handle first, so the pad is let go even when there is no state to clear.
void ClosePad(SDL_JoystickID id, InputState* state) {
    auto it = pads.find(id);
    if (it == pads.end()) return;
    SDL_GameControllerClose(it->second);
    pads.erase(it);
    if (!state) return;
    // What a pad held must not stay held after it is gone.
    for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a)
        state->SetGamepadAxis(static_cast<GamepadAxis>(a), 0);
    for (int b = 0; b < 20; ++b) state->SetKey(Offset(KeyCode::JoystickButton0, b), false);
}

// Gamepad events come only once the game-controller subsystem runs; the window starts video, and the
// first event it hands over starts the pads.
void StartPadsOnce() {
    static bool tried = false;
    // The flag is set only once video runs, so earlier events try again later. After that there is
    // one attempt, whether or not it succeeds.
    if (tried || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    tried = true;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        LogWarning(std::string("No gamepad support: ") + SDL_GetError());
    // Finds pads that were plugged in before start-up; OpenPad copes with the added events SDL may
    // also send for them.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
}

float PadAxisValue(Uint8 axis, Sint16 value) {
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // Sint16 reaches -32768, which divides to slightly below -1, hence the clamp. A stick at 16384
    // reads about 0.5; triggers are limited to 0 to 1.
    const float v = static_cast<float>(value) / 32767.0f;
    return trigger ? Mathf::Clamp01(v) : Mathf::Clamp(v, -1.0f, 1.0f);
}

}  // namespace

std::optional<KeyCode> KeyFromSdl(SDL_Keycode key) {
    // Letters, digits, F1 to F12 and keypad 1 to 9 are consecutive in both SDL's codes and
    // KeyCode, so the distance from the first is enough: SDLK_c is 2 past SDLK_a and gives
    // KeyCode::C.
    if (key >= SDLK_a && key <= SDLK_z) return Offset(KeyCode::A, key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return Offset(KeyCode::Alpha0, key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return Offset(KeyCode::F1, key - SDLK_F1);
    // Starts at 1 because SDL places keypad 0 after keypad 9; the switch handles 0 on its own.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return Offset(KeyCode::Keypad1, key - SDLK_KP_1);
    switch (key) {
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // a phone's back key
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDLK_SEMICOLON:
            return KeyCode::Semicolon;
        case SDLK_QUOTE:
            return KeyCode::Quote;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_BACKSLASH:
            return KeyCode::Backslash;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        default:
            return std::nullopt;
    }
}

void HandleSdlEvent(const SDL_Event& event) {
    StartPadsOnce();
    InputState* state = Devices();
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat sends further key-down events for a key already held; only the real
            // press and release go on.
            if (event.key.repeat) break;
            if (std::optional<KeyCode> key = KeyFromSdl(event.key.keysym.sym); key && state)
                state->SetKey(*key, event.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            if (!state) break;
            state->SetMousePosition(ToScreen(event.motion.windowID, event.motion.x, event.motion.y));
            // SDL's yrel grows downwards, so it is negated to match the bottom-left origin. The
            // movement is passed on unscaled, unlike the position.
            state->AddMouseMotion({static_cast<float>(event.motion.xrel), -static_cast<float>(event.motion.yrel)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int bit = MouseBit(event.button.button);
            if (bit < 0 || !state) break;
            // The position is set before the button, so the press is recorded where the click
            // happened even if no motion event came first.
            state->SetMousePosition(ToScreen(event.button.windowID, event.button.x, event.button.y));
            state->SetKey(Offset(KeyCode::Mouse0, bit), event.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL:
            if (state)
                state->AddMouseWheel(static_cast<float>(
                    event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y));
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For this event `which` is a device index; for the removal below it is an instance
            // id.
            OpenPad(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            ClosePad(event.cdevice.which, state);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (state && event.caxis.axis < static_cast<int>(GamepadAxis::Count))
                // SDL's axis order is ours: left x, left y, right x, right y, left trigger, right trigger.
                state->SetGamepadAxis(static_cast<GamepadAxis>(event.caxis.axis),
                                      PadAxisValue(event.caxis.axis, event.caxis.value));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // SDL's button order is the standard layout of the joystick buttons (a, b, x, y, back, ...).
            if (state && event.cbutton.button < 20)
                state->SetKey(Offset(KeyCode::JoystickButton0, event.cbutton.button),
                              event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_WINDOWEVENT:
            // Keys released while another window has the focus never arrive here.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && state) state->ReleaseAll();
            break;
        default:
            break;
    }
}

void SetScreenSize(int width, int height) {
    screenSize = Vector2(static_cast<float>(width), static_cast<float>(height));
}

Vector2 ScreenSize() {
    return screenSize;
}

}  // namespace mm::input
