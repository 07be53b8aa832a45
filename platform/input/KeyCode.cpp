/*
 * Builds one static table of key names and answers conversions between codes and text from it.
 * Names() fills the table on first use by walking the KeyCode enumerator ranges, so the order of
 * the enumerators in the header and the order of the name lists here have to agree. KeyName and
 * RegisterKeyCodeEnum index the table by code, while KeyFromName searches a lower-case map over
 * the same names plus the controller aliases. Nothing changes the table after it is built, so
 * views into it stay valid while the program runs.
 */
#include "platform/input/KeyCode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <vector>

#include "platform/core/Reflection.h"

namespace mm {
namespace {

// The standard controller layout's buttons, in the order of joystick buttons 0, 1, ...
constexpr const char* kGamepadButtons[] = {"gamepad a",
                                           "gamepad b",
                                           "gamepad x",
                                           "gamepad y",
                                           "gamepad back",
                                           "gamepad guide",
                                           "gamepad start",
                                           "gamepad left stick",
                                           "gamepad right stick",
                                           "gamepad left shoulder",
                                           "gamepad right shoulder",
                                           "gamepad dpad up",
                                           "gamepad dpad down",
                                           "gamepad dpad left",
                                           "gamepad dpad right"};

// The two vectors run in parallel with the numeric value of KeyCode as index; the map goes the
// other way, and several of its names may lead to one code.
struct KeyNames {
    std::vector<std::string> config;  // by code
    std::vector<std::string> enumerator;
    // std::less<> makes the comparison transparent, so KeyFromName can search with a string_view
    // and needs no temporary std::string.
    std::map<std::string, KeyCode, std::less<>> lookup;  // lower-case config and enumerator names
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can have.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The lambda runs once, on the first call; C++ guarantees that this initialisation of a local
// static is thread-safe. Later calls only return the reference.
const KeyNames& Names() {
    static const KeyNames names = [] {
        KeyNames n;
        const int count = static_cast<int>(KeyCode::Count);
        // Sized up front so that add can write by index in whatever order. A code that no add call
        // reaches keeps empty strings, and the loop below would then enter "" in the lookup, so a
        // new enumerator needs its own add.
        n.config.resize(count);
        n.enumerator.resize(count);
        auto add = [&](KeyCode k, std::string config, std::string enumerator) {
            n.config[static_cast<int>(k)] = std::move(config);
            n.enumerator[static_cast<int>(k)] = std::move(enumerator);
        };
        auto at = [](KeyCode first, int i) { return static_cast<KeyCode>(static_cast<int>(first) + i); };
        add(KeyCode::None, "none", "None");
        // Must follow the enumerators from Backspace to Slash one for one, since entry i is given
        // the code Backspace + i. Entry 2, "return", lands on KeyCode::Return; an entry inserted
        // or dropped in the middle would shift the names of all keys after it.
        const std::pair<const char*, const char*> named[] = {{"backspace", "Backspace"},
                                                             {"tab", "Tab"},
                                                             {"return", "Return"},
                                                             {"escape", "Escape"},
                                                             {"space", "Space"},
                                                             {"delete", "Delete"},
                                                             {"insert", "Insert"},
                                                             {"home", "Home"},
                                                             {"end", "End"},
                                                             {"page up", "PageUp"},
                                                             {"page down", "PageDown"},
                                                             {"up", "UpArrow"},
                                                             {"down", "DownArrow"},
                                                             {"right", "RightArrow"},
                                                             {"left", "LeftArrow"},
                                                             {"left shift", "LeftShift"},
                                                             {"right shift", "RightShift"},
                                                             {"left ctrl", "LeftControl"},
                                                             {"right ctrl", "RightControl"},
                                                             {"left alt", "LeftAlt"},
                                                             {"right alt", "RightAlt"},
                                                             {"-", "Minus"},
                                                             {"=", "Equals"},
                                                             {"[", "LeftBracket"},
                                                             {"]", "RightBracket"},
                                                             {";", "Semicolon"},
                                                             {"'", "Quote"},
                                                             {"`", "BackQuote"},
                                                             {"\\", "Backslash"},
                                                             {",", "Comma"},
                                                             {".", "Period"},
                                                             {"/", "Slash"}};
        for (size_t i = 0; i < std::size(named); ++i)
            add(at(KeyCode::Backspace, static_cast<int>(i)), named[i].first, named[i].second);
        // The digit row is configured as the bare digit but enumerated with a prefix: i = 7 gives
        // "7" and "Alpha7".
        for (int i = 0; i < 10; ++i) add(at(KeyCode::Alpha0, i), std::to_string(i), "Alpha" + std::to_string(i));
        for (int i = 0; i < 26; ++i)
            add(at(KeyCode::A, i), std::string(1, char('a' + i)), std::string(1, char('A' + i)));
        // The square brackets keep keypad digits apart from the digit row: "[7]" is Keypad7, "7"
        // is Alpha7. A lone "[" is still LeftBracket, because lookups match the whole name.
        for (int i = 0; i < 10; ++i)
            add(at(KeyCode::Keypad0, i), "[" + std::to_string(i) + "]", "Keypad" + std::to_string(i));
        add(KeyCode::KeypadEnter, "enter", "KeypadEnter");
        // Function keys count from 1, unlike the ranges around them, so i = 0 names F1 "f1" and i
        // = 11 names F12 "f12".
        for (int i = 0; i < 12; ++i) add(at(KeyCode::F1, i), "f" + std::to_string(i + 1), "F" + std::to_string(i + 1));
        for (int i = 0; i < 7; ++i)
            add(at(KeyCode::Mouse0, i), "mouse " + std::to_string(i), "Mouse" + std::to_string(i));
        for (int i = 0; i < 20; ++i)
            add(at(KeyCode::JoystickButton0, i), "joystick button " + std::to_string(i),
                "JoystickButton" + std::to_string(i));
        add(KeyCode::GamepadLeftTrigger, "gamepad left trigger", "GamepadLeftTrigger");
        add(KeyCode::GamepadRightTrigger, "gamepad right trigger", "GamepadRightTrigger");
        for (int k = 0; k < count; ++k) {
            // emplace keeps the first entry for a name. For letters the lowered enumerator equals
            // the configuration name ("A" becomes "a"), so the second emplace simply does nothing.
            n.lookup.emplace(n.config[k], static_cast<KeyCode>(k));
            n.lookup.emplace(Lower(n.enumerator[k]), static_cast<KeyCode>(k));
        }
        // Aliases for lookup only: "gamepad start" at index 6 finds JoystickButton6, yet KeyName
        // still answers "joystick button 6" for that code.
        for (size_t i = 0; i < std::size(kGamepadButtons); ++i)
            n.lookup.emplace(kGamepadButtons[i], at(KeyCode::JoystickButton0, static_cast<int>(i)));
        return n;
    }();
    return names;
}

}  // namespace

std::string_view KeyName(KeyCode key) {
    const int k = static_cast<int>(key);
    // Guards the index below: a code cast from an arbitrary integer, or Count itself, reads as
    // "none" instead of running past the vector.
    if (k < 0 || k >= static_cast<int>(KeyCode::Count)) return "none";
    return Names().config[k];
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
    // Read every frame for the mapped keys, so short names are lowered on the stack, not the heap.
    std::array<char, 48> buffer;
    // Has to come before the copy, which writes name.size() characters into the fixed buffer.
    if (name.size() > buffer.size()) return std::nullopt;  // longer than any key name
    for (size_t i = 0; i < name.size(); ++i)
        buffer[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    const auto& lookup = Names().lookup;
    // The buffer has no terminating zero, so the view carries the length explicitly.
    auto it = lookup.find(std::string_view(buffer.data(), name.size()));
    if (it == lookup.end()) return std::nullopt;
    return it->second;
}

std::string_view GamepadButtonName(KeyCode key) {
    if (key == KeyCode::GamepadLeftTrigger || key == KeyCode::GamepadRightTrigger) return KeyName(key);
    // Keys declared before JoystickButton0 give a negative index and keys past the list one that
    // is too large; both end in "". JoystickButton11 gives 11, "gamepad dpad up", while
    // JoystickButton15 is already beyond the 15 names.
    const int i = static_cast<int>(key) - static_cast<int>(KeyCode::JoystickButton0);
    return i >= 0 && i < static_cast<int>(std::size(kGamepadButtons)) ? kGamepadButtons[i] : "";
}

bool IsGamepadKey(KeyCode key) {
    return (key >= KeyCode::JoystickButton0 && key <= KeyCode::JoystickButton19) ||
           key == KeyCode::GamepadLeftTrigger || key == KeyCode::GamepadRightTrigger;
}

void RegisterKeyCodeEnum() {
    std::vector<std::pair<std::string, int>> table;
    // Uses the enumerator spelling with its capitals, not the configuration name, and pairs each
    // with its numeric code.
    for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k) table.emplace_back(Names().enumerator[k], k);
    RegisterEnum<KeyCode>(std::move(table));
}

}  // namespace mm
