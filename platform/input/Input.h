#pragma once
// Input: what the game asks of the keyboard-and-mouse layer, by axis, button and key name. Reads the
// current engine's InputSubsystem; without one every axis is 0 and every button and key is up.
#include <string_view>

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"

namespace mm {

class InputState;

/// The keyboard-and-mouse layer, as of this frame.
class Input {
public:
    /// Eased value -1..1 of a virtual axis ("Horizontal", "Vertical").
    static float GetAxis(std::string_view name);
    /// -1, 0 or 1 from the axis's keys (a directly set axis gives its value).
    static float GetAxisRaw(std::string_view name);
    /// A virtual button ("Jump", "Fire1") held / went down / went up in this frame.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    /// A key held / went down / went up in this frame, by code or by name ("c", "left shift");
    /// an unknown key name reads as up.
    static bool GetKey(KeyCode key);
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(KeyCode key);
    static bool GetKeyUp(std::string_view name);
    /// Mouse button 0 left, 1 right, 2 middle: held / went down / went up in this frame.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Pointer position in screen pixels, origin bottom-left; z is 0.
    static Vector3 mousePosition();
    /// Any key or mouse button held / went down in this frame.
    static bool anyKey();
    static bool anyKeyDown();

    /// The state to feed (devices, the headless script), or null without an InputSubsystem.
    static InputState* state();
};

}  // namespace mm
