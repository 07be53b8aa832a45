#pragma once
// The controls the player may rebind on the settings screen: walking, steering, turning, jumping,
// attacking, and the keys of the on-screen buttons (the form switches, the gun, special, stomp, the
// dragon's ride and land, its breath and fire ball), each with one keyboard key and one gamepad button. A
// rebinding replaces the first key of that kind in the input configuration, so every key still reaches
// the game through InputState (and a replay). A key already used by another of these actions, or kept by
// the game (escape, F11, the mouse buttons, and every key of the configuration's keyMap, such as C for
// crouch), is refused with a reason. The one exception: in the dragon's saddle the robot's own actions
// rest (its buttons are put away, its attacks off), so an action of the saddle may share a key with one
// of them; the attack key breathes fire there, as a pad's buttons change their meaning in a vehicle.
// Stored bindings are integers of the stored settings: "Bind Forward Key" and "Bind Forward Pad" hold a
// KeyCode number.
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputConfig.h"
#include "platform/input/KeyCode.h"

namespace mm {

class StoredSettings;

/// Keyboard key or gamepad button.
enum class BindingSlot { Keyboard, Gamepad };

/// Where an action can be used, which says which actions may share a key.
enum class BindingScope {
    Always,  ///< on foot, in every form and in the dragon's saddle (walking, the dragon's ride and land)
    OnFoot,  ///< not in the dragon's saddle (the robot's attacks and buttons, the form switches)
    Saddle,  ///< only in the dragon's saddle (its breath and fire ball)
};

/// One rebindable action: a button of the configuration, or one direction of an axis.
struct BindableAction {
    const char* name;    ///< "Forward": in stored keys and object names
    const char* label;   ///< "Walk forward": as the settings screen shows it
    const char* input;   ///< the axis or button of the configuration ("Vertical", "Jump")
    int direction;       ///< +1 / -1 for an axis direction, 0 for a button
    BindingScope scope;  ///< where it is used
};

/// True when the two actions are never used at the same time, so one key may serve both.
bool MayShareKeys(const BindableAction& a, const BindableAction& b);

/// The rebindable actions, in the order the settings screen lists them.
const std::vector<BindableAction>& BindableActions();
/// The action by name, or null.
const BindableAction* FindBindableAction(std::string_view name);

/// True when the key can go into the slot at all (a keyboard key that is no mouse button, or a gamepad
/// button).
bool FitsSlot(KeyCode key, BindingSlot slot);
/// The action's key in the slot: the first key of that kind in its list, or None.
KeyCode BoundKey(const InputConfig& config, const BindableAction& action, BindingSlot slot);
/// Why `key` cannot become the action's key in the slot ("" when it can): "Space is already used for
/// Jump", "Escape is kept for Back / pause".
std::string BindingConflict(const InputConfig& config, const BindableAction& action, BindingSlot slot, KeyCode key);
/// Makes `key` the action's key in the slot, unless BindingConflict refuses it; returns the refusal or "".
std::string Rebind(InputConfig& config, const BindableAction& action, BindingSlot slot, KeyCode key);

/// The stored-settings key of an action's slot ("Bind Forward Key", "Bind Forward Pad").
std::string BindingKey(const BindableAction& action, BindingSlot slot);
/// Applies the bindings stored in `store` to `config`; a stored value that is no key of the slot, or that
/// conflicts with the others, is logged as a warning and the configuration's key stays.
void ApplyStoredBindings(InputConfig& config, const StoredSettings& store);
/// Stores the action's key in the slot.
void StoreBinding(StoredSettings& store, const BindableAction& action, BindingSlot slot, KeyCode key);
/// Forgets every stored binding (back to the content's controls).
void ForgetStoredBindings(StoredSettings& store);

}  // namespace mm
