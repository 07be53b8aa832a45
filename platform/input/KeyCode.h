#pragma once
// Keys of the keyboard, mouse and gamepad buttons, by code and by the names content and scripts use.
#include <optional>
#include <string>
#include <string_view>

namespace mm {

/// A physical key or button. Count is the number of codes, not a key.
enum class KeyCode : int {
    None,
    Backspace, Tab, Return, Escape, Space, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, RightArrow, LeftArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, BackQuote, Backslash, Comma, Period, Slash,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M,
    N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, KeypadEnter,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Mouse0, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
    JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4,
    JoystickButton5, JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9,
    JoystickButton10, JoystickButton11, JoystickButton12, JoystickButton13, JoystickButton14,
    JoystickButton15, JoystickButton16, JoystickButton17, JoystickButton18, JoystickButton19,
    Count
};

/// The key's name as input configuration writes it: lower case, "a", "7", "space", "left shift",
/// "up", "mouse 0", "joystick button 3"; "none" for None.
std::string_view KeyName(KeyCode key);
/// A key by its configuration name, its enumerator name ("LeftShift", "Alpha1") or, for the joystick
/// buttons, its gamepad name ("gamepad a"), ignoring case; empty when there is no such key.
std::optional<KeyCode> KeyFromName(std::string_view name);
/// The gamepad name of a joystick button in the standard controller layout ("gamepad a" for joystick
/// button 0, "gamepad start" for 6, "gamepad dpad up" for 11); "" for other keys.
std::string_view GamepadButtonName(KeyCode key);
/// Registers the KeyCode enumerator names for content fields.
void RegisterKeyCodeEnum();

}  // namespace mm
