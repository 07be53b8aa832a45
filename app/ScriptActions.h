#pragma once
// What a script does to the UI and the input devices, kept apart from the command loop so the runner
// only speaks in objects, names and error texts.
#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace mm {
class GameObject;
}

namespace mm::app {

/// Presses the object's Button as a pointer click would; the error text when it has none or the button
/// is not active and interactable (empty on success).
std::string PressButton(GameObject& go);

/// Where a finger presses the object: the middle of its rectangle on the screen, in pixels from the
/// bottom-left corner; the error text when it is not shown or has no rectangle (empty on success).
std::string ScreenPointOf(GameObject& go, Vector2* point);
/// Moves the mouse to a screen point and presses or releases its left button; the UI pointer follows
/// it on the next frame as it follows a real mouse.
std::string HoldMouse(Vector2 point, bool down);
/// Why a press at the point does not reach the object's control, or empty when it does: the control the
/// pointer holds since the press must be the object (or the object sits inside it), shown and usable.
std::string PointerReached(GameObject& go, Vector2 point);

/// The text shown by the object's Text component; nullopt when it has none.
std::optional<std::string> ShownText(const GameObject& go);

/// Holds a virtual axis at a value; the error text when there is no input (empty on success).
std::string HoldAxis(const std::string& name, float value);
/// Holds or releases a virtual button.
std::string HoldButton(const std::string& name, bool down);
/// Holds or releases a key by name.
std::string HoldKey(const std::string& name, bool down);
/// Moves a gamepad stick or trigger by its configuration name ("righttrigger"), as the pad reports it.
std::string MovePad(const std::string& axis, float value);

}  // namespace mm::app
