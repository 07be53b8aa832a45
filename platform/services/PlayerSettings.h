#pragma once
// The player's choices on the settings screen (volumes, window, drawing quality, camera), kept as plain
// integers in the stored settings beside the game's own keys. A stored value out of its range is a
// damaged value: it is logged as a warning and the default is used in its place.
#include <string_view>

#include "platform/services/Settings.h"

namespace mm {

/// What the settings screen changes; every field has its stored key (see the .cpp) and its default.
struct PlayerSettings {
    int musicVolume = 100;        ///< music loudness, 0..100 percent; "MusicVolume"
    int effectsVolume = 100;      ///< every other sound, 0..100 percent; "EffectsVolume"
    bool fullScreen = false;      ///< the window opens full screen; "FullScreen" (0 / 1)
    int windowWidth = 1280;       ///< the window's width at start, 640..7680 pixels; "WindowWidth"
    int windowHeight = 720;       ///< and height, 360..4320 pixels; "WindowHeight"
    bool shadows = true;          ///< the drawing code may draw shadows; "Shadows" (0 / 1)
    int shadowQuality = 2;        ///< with shadows, kLowShadows (1) or kHighShadows (2); "ShadowQuality"
    int multisampling = 0;        ///< samples per pixel of the window: 0 (off), 2, 4 or 8; "Multisampling"
    int renderScale = 100;        ///< the 3D view drawn at this percent of the window, 50..100; "RenderScale"
    int cameraSensitivity = 100;  ///< aiming camera speed, 10..300 percent of its design value; "CameraSensitivity"
    bool invertLook = false;      ///< up and down of the aiming camera swapped; "InvertLook" (0 / 1)

    /// The values in `store`; a missing key gives the default, a damaged one the default and a warning.
    static PlayerSettings Read(const StoredSettings& store);
    /// Writes the keys whose stored value differs, and the keys not stored yet that differ from the default
    /// (each written key saves the file once).
    void Write(StoredSettings& store) const;

    /// The shadow qualities: a smaller, shorter map, or the full one (what files without the key get).
    static constexpr int kLowShadows = 1;
    static constexpr int kHighShadows = 2;
    /// The multisampling choices, in the order the screen steps through them.
    static constexpr int kMultisampling[] = {0, 2, 4, 8};

    bool operator==(const PlayerSettings&) const = default;
};

/// The process-wide settings: read from Settings() on first use and again whenever the data folder
/// changes; the settings screen changes them through SetCurrentPlayerSettings.
const PlayerSettings& CurrentPlayerSettings();
/// Replaces the process-wide settings and stores them in Settings().
void SetCurrentPlayerSettings(const PlayerSettings& settings);

}  // namespace mm
