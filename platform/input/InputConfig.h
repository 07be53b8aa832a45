#pragma once
// The virtual axes and buttons of the keyboard, mouse and gamepad layer, as content/config/input.json
// lists them:
//   { "axes":    { "Vertical": { "positive": ["w", "up"], "negative": ["s", "down"],
//                                "gamepadAxis": "lefty", "gamepadInvert": true, "gamepadDead": 0.2,
//                                "gravity": 3, "sensitivity": 3, "dead": 0.001, "snap": true },
//                  "Mouse X":  { "mouseAxis": "x", "sensitivity": 0.1, "hold": ["mouse 1"] } },
//     "buttons": { "Jump": ["space", "gamepad a"], "Fire1": ["left ctrl", "mouse 0"] },
//     "keyMap":  { "escape": ["gamepad back"] },
//     "help":    [ { "input": "Jump", "label": "Jump" } ] }
// Key names are those of KeyName ("a", "space", "left shift", "mouse 0", "joystick button 0") or a
// gamepad button's name ("gamepad a", "gamepad start", "gamepad dpad up").
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"

namespace mm {

/// The analogue inputs of a gamepad, in the order InputState keeps them.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
/// The mouse's relative inputs an axis can follow.
enum class MouseAxis { None, X, Y, Wheel };

/// The configuration name of a gamepad axis ("leftx", "lefty", "rightx", "righty", "lefttrigger",
/// "righttrigger"); "" for Count.
std::string_view GamepadAxisName(GamepadAxis axis);
/// A gamepad axis by that name, ignoring case; Count when there is none.
GamepadAxis GamepadAxisFromName(std::string_view name);

/// One axis. Keys give -1 / +1, eased in between; a gamepad stick gives its deflection past the dead
/// zone; the mouse gives its movement this frame times the sensitivity. The largest magnitude wins.
struct AxisConfig {
    std::vector<std::string> positive;  ///< keys that push towards +1
    std::vector<std::string> negative;  ///< keys that push towards -1
    float gravity = 3;                  ///< units per second back to 0 when no key is held
    float sensitivity = 3;              ///< keys: units per second towards the held direction; mouse: units per pixel
    float dead = 0.001f;                ///< smaller magnitudes read as 0
    bool snap = true;                   ///< pressing the opposite way jumps to 0 first
    bool invert = false;                ///< swaps the directions of keys and mouse
    std::string gamepadAxis;            ///< the stick or trigger it follows ("leftx"; empty: none)
    bool gamepadInvert = false;         ///< swaps the gamepad direction (stick y is down-positive on pads)
    float gamepadDead = 0.2f;           ///< stick deflections below this read as 0; above, 0..1 is rescaled
    std::string mouseAxis;              ///< "x", "y" (up is positive) or "wheel"; empty: none
    /// When not empty, the mouse and gamepad move the axis only while one of these keys is held.
    std::vector<std::string> hold;

    /// The parsed mouseAxis.
    MouseAxis mouse() const;
    /// The parsed gamepadAxis (Count for none).
    GamepadAxis pad() const { return GamepadAxisFromName(gamepadAxis); }

    bool operator==(const AxisConfig&) const = default;
    static void Describe(TypeInfo<AxisConfig>& t);
};

/// One line of the controls help: an axis, button or key name and what it does for the player.
struct HelpLine {
    std::string input;  ///< "Vertical", "Jump", "c"
    std::string label;  ///< "Walk forward / back"

    bool operator==(const HelpLine&) const = default;
    static void Describe(TypeInfo<HelpLine>& t);
};

/// Every axis and button of the keyboard, mouse and gamepad layer.
struct InputConfig {
    std::map<std::string, AxisConfig> axes;                   ///< by axis name ("Horizontal")
    std::map<std::string, std::vector<std::string>> buttons;  ///< button name -> keys ("Jump" -> space)
    /// Key -> other keys that also hold it (the gamepad's back button holds escape).
    std::map<std::string, std::vector<std::string>> keyMap;
    /// The controls help, in the order it is shown.
    std::vector<HelpLine> help;

    /// The game's set, as content/config/input.json holds it (used when that file is missing):
    /// Horizontal, Vertical (keys, left stick, d-pad), Rotate (q/e, right stick), Mouse X and Mouse Y
    /// (mouse with the right button held, right stick), Jump, FireBullets, the on-screen buttons' keys
    /// (CarForm, AnimalForm, Gun, Special, Stomp, Dragon, and the saddle's Breath and FireBall), Fire1..3,
    /// Submit, Cancel; the gamepad's B holds C (crouch) and back or start hold escape.
    static InputConfig Default();
    /// Reads the JSON form above; throws ContentError naming `file` and the JSON path (unknown keys,
    /// unknown key or axis names, wrong types).
    static InputConfig FromJson(const Json& j, const std::string& file);
    /// Reads a file; `name` is how errors call it (e.g. "config/input.json").
    static InputConfig LoadFile(const std::filesystem::path& file, const std::string& name);
    /// The content folder's config/input.json, or Default() when there is no such file; throws
    /// ContentError when the file is malformed.
    static InputConfig LoadContent();

    bool operator==(const InputConfig&) const = default;
};

/// A key as the controls help and the settings screen show it: "W", "Space", "Gamepad A",
/// "Left mouse button"; an unknown name as it is.
std::string KeyDisplayName(std::string_view name);

/// The controls help: one line per help entry, "Label: keys / gamepad", listing the keys, mouse and
/// gamepad inputs that reach it. The help screen and the README show it.
std::string ControlsHelpText(const InputConfig& config);

}  // namespace mm
