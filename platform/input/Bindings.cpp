/*
 * Changes which keys trigger the player's actions by editing the key name lists inside an
 * InputConfig. A static action table says which list each action uses; Keys finds that list and
 * SlotIndex picks the one entry a slot stands for. Rebind checks a new key before writing it,
 * while ApplyStoredBindings writes a whole set into a copy and checks afterwards. Rebind does not
 * save: StoreBinding is a separate call.
 */
#include "platform/input/Bindings.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/services/Settings.h"

namespace mm {
namespace {

bool IsPad(KeyCode key) {
    return IsGamepadKey(key);
}
bool IsMouse(KeyCode key) {
    return key >= KeyCode::Mouse0 && key <= KeyCode::Mouse6;
}

// The key list an action's keys live in, or null when the configuration lacks its input.
std::vector<std::string>* Keys(InputConfig& config, const BindableAction& action) {
    // Direction 0 means a button. The signs pick the two lists of an axis, so Forward and Back
    // edit different halves of "Vertical".
    if (action.direction == 0) {
        auto it = config.buttons.find(action.input);
        return it == config.buttons.end() ? nullptr : &it->second;
    }
    auto it = config.axes.find(action.input);
    if (it == config.axes.end()) return nullptr;
    return action.direction > 0 ? &it->second.positive : &it->second.negative;
}

const std::vector<std::string>* Keys(const InputConfig& config, const BindableAction& action) {
    return Keys(const_cast<InputConfig&>(config), action);
}

// Index of the action's key in the slot within its list, or -1.
int SlotIndex(const std::vector<std::string>& keys, BindingSlot slot) {
    // Names that are no known key are passed over, and so are mouse buttons, which fit neither
    // slot. For {"f", "left ctrl", "gamepad x"} the keyboard slot is at 0 and the gamepad slot at
    // 2.
    for (size_t i = 0; i < keys.size(); ++i) {
        std::optional<KeyCode> k = KeyFromName(keys[i]);
        if (k && FitsSlot(*k, slot)) return static_cast<int>(i);
    }
    return -1;
}

bool Names(const std::string& name, KeyCode key) {
    return KeyFromName(name) == key;
}

// What the game keeps `key` for, when it is not the player's to rebind ("" when it is free).
std::string KeptFor(const InputConfig& config, KeyCode key) {
    if (key == KeyCode::Escape) return "Back / pause";
    if (key == KeyCode::F11) return "Full screen";
    // Both sides of a keyMap entry are kept: with "c" fed by "gamepad b", neither C nor that
    // button is free. The label comes from the help line naming the target, here "Crouch", or else
    // from the key's own name.
    for (const auto& [target, from] : config.keyMap) {
        const bool source = std::ranges::any_of(from, [&](const std::string& n) { return Names(n, key); });
        if (!source && !Names(target, key)) continue;
        for (const HelpLine& line : config.help)
            if (Names(line.input, *KeyFromName(target))) return line.label;
        return KeyDisplayName(target);
    }
    return {};
}

// Puts the key in the action's slot without asking whether it may go there.
bool SetSlotKey(InputConfig& config, const BindableAction& action, BindingSlot slot, KeyCode key) {
    std::vector<std::string>* keys = Keys(config, action);
    if (!keys) return false;
    const int i = SlotIndex(*keys, slot);
    const std::string name =
        slot == BindingSlot::Gamepad ? std::string(GamepadButtonName(key)) : std::string(KeyName(key));
    // Only the slot's own entry is replaced, so Attack keeps "left ctrl" when its "f" changes.
    // Without such an entry a keyboard key goes to the front and a pad button to the end; either
    // way SlotIndex finds it next time.
    if (i < 0)
        keys->insert(slot == BindingSlot::Keyboard ? keys->begin() : keys->end(), name);
    else
        (*keys)[static_cast<size_t>(i)] = name;
    return true;
}

}  // namespace

const std::vector<BindableAction>& BindableActions() {
    using enum BindingScope;
    // Static, so pointers to the entries stay valid. Each input name must exist in the
    // configuration, or Keys gives null.
    static const std::vector<BindableAction> actions = {
        // The stick flies the dragon too.
        {"Forward", "Walk forward", "Vertical", +1, Always},
        {"Back", "Walk back", "Vertical", -1, Always},
        {"Left", "Steer left", "Horizontal", -1, Always},
        {"Right", "Steer right", "Horizontal", +1, Always},
        {"TurnLeft", "Turn left", "Rotate", -1, Always},
        {"TurnRight", "Turn right", "Rotate", +1, Always},
        {"Jump", "Jump", "Jump", 0, OnFoot},
        {"Attack", "Attack / fire", "FireBullets", 0, OnFoot},
        // The on-screen buttons' keys (KeyButton presses the button itself).
        {"CarForm", "Car / robot", "CarForm", 0, OnFoot},
        {"AnimalForm", "Animal / robot", "AnimalForm", 0, OnFoot},
        {"Gun", "Gun on / off", "Gun", 0, OnFoot},
        {"Special", "Special attack", "Special", 0, OnFoot},
        {"Stomp", "Stomp", "Stomp", 0, OnFoot},
        {"Dragon", "Ride / land dragon", "Dragon", 0, Always},
        {"Breath", "Dragon breath", "Breath", 0, Saddle},
        {"FireBall", "Dragon fire ball", "FireBall", 0, Saddle},
    };
    return actions;
}

bool MayShareKeys(const BindableAction& a, const BindableAction& b) {
    using enum BindingScope;
    // Only an OnFoot and Saddle pair may share, in either order. An action compared with itself
    // gives false, so its own list is still searched for conflicts.
    return (a.scope == OnFoot && b.scope == Saddle) || (a.scope == Saddle && b.scope == OnFoot);
}

const BindableAction* FindBindableAction(std::string_view name) {
    for (const BindableAction& a : BindableActions())
        if (name == a.name) return &a;
    return nullptr;
}

bool FitsSlot(KeyCode key, BindingSlot slot) {
    if (key == KeyCode::None || key == KeyCode::Count) return false;
    return slot == BindingSlot::Gamepad ? IsPad(key) : !IsPad(key) && !IsMouse(key);
}

KeyCode BoundKey(const InputConfig& config, const BindableAction& action, BindingSlot slot) {
    const std::vector<std::string>* keys = Keys(config, action);
    const int i = keys ? SlotIndex(*keys, slot) : -1;
    return i < 0 ? KeyCode::None : *KeyFromName((*keys)[static_cast<size_t>(i)]);
}

std::string BindingConflict(const InputConfig& config, const BindableAction& action, BindingSlot slot, KeyCode key) {
    const std::string shown = KeyDisplayName(KeyName(key));
    if (!FitsSlot(key, slot))
        return shown + (slot == BindingSlot::Gamepad ? " is no gamepad button" : " is no keyboard key");
    if (std::string kept = KeptFor(config, key); !kept.empty()) return shown + " is kept for " + kept;
    for (const BindableAction& other : BindableActions()) {
        const std::vector<std::string>* keys = Keys(config, other);
        if (!keys || MayShareKeys(action, other)) continue;
        for (size_t i = 0; i < keys->size(); ++i) {
            // Only the entry the slot would overwrite is excused: Attack's second key, "left
            // ctrl", still counts as used when Attack asks for it. ApplyStoredBindings needs the
            // exception, since its candidate already holds the key being checked.
            if (!Names((*keys)[i], key)) continue;
            // The key this rebinding replaces is no conflict.
            if (&other == &action || std::string_view(other.name) == action.name)
                if (static_cast<int>(i) == SlotIndex(*keys, slot)) continue;
            return shown + " is already used for " + other.label;
        }
    }
    return {};
}

std::string Rebind(InputConfig& config, const BindableAction& action, BindingSlot slot, KeyCode key) {
    // The check comes first, so a refusal leaves config untouched.
    if (std::string why = BindingConflict(config, action, slot, key); !why.empty()) return why;
    if (!SetSlotKey(config, action, slot, key)) return std::string("the controls have no ") + action.input;
    return {};
}

std::string BindingKey(const BindableAction& action, BindingSlot slot) {
    // Action names are part of the stored format: renaming one orphans the player's saved binding.
    return std::string("Bind ") + action.name + (slot == BindingSlot::Gamepad ? " Pad" : " Key");
}

void ApplyStoredBindings(InputConfig& config, const StoredSettings& store) {
    struct Pending {
        const BindableAction* action;
        BindingSlot slot;
        KeyCode key;
        std::string storedKey;
    };
    std::vector<Pending> pending;
    for (const BindableAction& action : BindableActions()) {
        for (BindingSlot slot : {BindingSlot::Keyboard, BindingSlot::Gamepad}) {
            const std::string k = BindingKey(action, slot);
            if (!store.HasKey(k)) continue;
            const int code = store.GetInt(k);
            const KeyCode key = static_cast<KeyCode>(code);
            if (code <= 0 || code >= static_cast<int>(KeyCode::Count) || !FitsSlot(key, slot)) {
                LogWarning("Settings: \"" + k + "\" is " + std::to_string(code) + ", no " +
                           (slot == BindingSlot::Gamepad ? "gamepad button" : "keyboard key") + "; the default stays");
                continue;
            }
            pending.push_back({&action, slot, key, k});
        }
    }
    // All in at once, so swapped keys (Forward on Space, Jump on W) fit; then, while some stored key
    // clashes with the rest, that one goes back to the content's key.
    for (;;) {
        // Each round starts again from the untouched config, so a dropped binding falls back to
        // its content key. With Forward and Jump both stored on K, Forward comes first in the
        // table, finds Jump using K and is dropped; the second round gives Jump K. Each further
        // round has one entry fewer, so the loop ends at the latest with an empty list.
        InputConfig candidate = config;
        for (const Pending& p : pending) SetSlotKey(candidate, *p.action, p.slot, p.key);
        auto clash = std::ranges::find_if(
            pending, [&](const Pending& p) { return !BindingConflict(candidate, *p.action, p.slot, p.key).empty(); });
        if (clash == pending.end()) {
            config = std::move(candidate);
            return;
        }
        LogWarning("Settings: \"" + clash->storedKey + "\": " +
                   BindingConflict(candidate, *clash->action, clash->slot, clash->key) + "; the default stays");
        pending.erase(clash);
    }
}

void StoreBinding(StoredSettings& store, const BindableAction& action, BindingSlot slot, KeyCode key) {
    // Stores the enum's number, so reordering KeyCode would change what saved bindings mean. The
    // key is not checked here; ApplyStoredBindings does that on loading.
    store.SetInt(BindingKey(action, slot), static_cast<int>(key));
}

// Touches only the store: a configuration that already has the bindings applied keeps its rebound
// keys.
void ForgetStoredBindings(StoredSettings& store) {
    for (const BindableAction& action : BindableActions())
        for (BindingSlot slot : {BindingSlot::Keyboard, BindingSlot::Gamepad})
            store.DeleteKey(BindingKey(action, slot));
}

}  // namespace mm
