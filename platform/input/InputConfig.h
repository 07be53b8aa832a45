#pragma once
// The virtual axes and buttons of the keyboard layer, as content/config/input.json lists them:
//   { "axes":    { "Vertical": { "positive": ["w", "up"], "negative": ["s", "down"],
//                                "gravity": 3, "sensitivity": 3, "dead": 0.001, "snap": true } },
//     "buttons": { "Jump": ["space"], "Fire1": ["left ctrl", "mouse 0"] } }
// Key names are those of KeyName ("a", "space", "left shift", "mouse 0", "joystick button 0").
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"

namespace mm {

/// One axis driven by keys: -1 while a negative key is held, +1 for a positive one, eased in between.
struct AxisConfig {
    std::vector<std::string> positive;  ///< keys that push towards +1
    std::vector<std::string> negative;  ///< keys that push towards -1
    float gravity = 3;       ///< units per second back to 0 when no key is held
    float sensitivity = 3;   ///< units per second towards the held direction
    float dead = 0.001f;     ///< smaller magnitudes read as 0
    bool snap = true;        ///< pressing the opposite way jumps to 0 first
    bool invert = false;     ///< swaps the directions

    static void Describe(TypeInfo<AxisConfig>& t);
};

/// Every axis and button of the keyboard layer.
struct InputConfig {
    std::map<std::string, AxisConfig> axes;                   ///< by axis name ("Horizontal")
    std::map<std::string, std::vector<std::string>> buttons;  ///< button name -> keys ("Jump" -> space)

    /// The usual desktop set: Horizontal (a/d, left/right), Vertical (s/w, down/up), Jump (space),
    /// Fire1 (left ctrl, mouse 0), Fire2 (left alt, mouse 1), Fire3 (left shift, mouse 2),
    /// Submit (return, enter), Cancel (escape).
    static InputConfig Default();
    /// Reads the JSON form above; throws ContentError naming `file` and the JSON path (unknown keys,
    /// unknown key names, wrong types).
    static InputConfig FromJson(const Json& j, const std::string& file);
    /// Reads a file; `name` is how errors call it (e.g. "config/input.json").
    static InputConfig LoadFile(const std::filesystem::path& file, const std::string& name);
};

}  // namespace mm
