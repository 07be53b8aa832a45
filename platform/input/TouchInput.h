#pragma once
// TouchInput: the named axes and buttons of the on-screen controls (joysticks, touch buttons), as of
// this frame. A name the touch layer leaves at rest falls back to the keyboard layer's axis or button
// of the same name, so the game that reads its controls here is also playable from the keyboard.
#include <string_view>

namespace mm {

class VirtualControls;

/// The on-screen controls layer.
class TouchInput {
public:
    /// The touch value when set and not 0, else the keyboard layer's (0 when neither knows the name).
    static float GetAxis(std::string_view name);
    /// Like GetAxis, with the keyboard layer's raw value as the fallback.
    static float GetAxisRaw(std::string_view name);
    /// Held / went down / went up in this frame, on screen or on the keyboard.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    /// Holds an axis at a value until changed or released.
    static void SetAxis(std::string_view name, float value);
    /// Lets an axis go (reads as at rest from the next frame).
    static void ReleaseAxis(std::string_view name);
    /// Presses or releases a button.
    static void SetButton(std::string_view name, bool held);

    /// The touch layer to feed, or null without an InputSubsystem (then setting does nothing).
    static VirtualControls* controls();
};

}  // namespace mm
