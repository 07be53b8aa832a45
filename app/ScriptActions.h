#pragma once
// What a script does to the UI and the input devices, kept apart from the command loop so the runner
// only speaks in objects, names and error texts.
#include <optional>
#include <string>

namespace mm {
class GameObject;
}

namespace mm::app {

/// Presses the object's Button as a pointer click would; the error text when it has none or the button
/// is not active and interactable (empty on success).
std::string PressButton(GameObject& go);

/// The text shown by the object's Text component; nullopt when it has none.
std::optional<std::string> ShownText(const GameObject& go);

/// Holds a virtual axis at a value; the error text when there is no input (empty on success).
std::string HoldAxis(const std::string& name, float value);
/// Holds or releases a virtual button.
std::string HoldButton(const std::string& name, bool down);
/// Holds or releases a key by name.
std::string HoldKey(const std::string& name, bool down);

}  // namespace mm::app
