/*
 * Loads and saves the player's choices by walking one table, kFields, whose rows tie a stored key
 * to a struct member and its permitted values. Read and Write share the table, so a row added
 * there is both loaded and saved. A process-wide copy sits in front of the store and remembers its
 * data folder, which decides when it is read again.
 */
#include "platform/services/PlayerSettings.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/Application.h"

namespace mm {
namespace {

// One stored integer: its key, where it lives in the struct, and the values it may take.
struct Field {
    const char* key;
    // Each row sets exactly one of number and flag; Get and Set turn to flag whenever number is
    // null.
    int PlayerSettings::*number = nullptr;
    bool PlayerSettings::*flag = nullptr;
    int min = 0;
    int max = 1;
    bool multisampling = false;  // only the listed sample counts
};

constexpr Field kFields[] = {
    {"MusicVolume", &PlayerSettings::musicVolume, nullptr, 0, 100},
    {"EffectsVolume", &PlayerSettings::effectsVolume, nullptr, 0, 100},
    {"FullScreen", nullptr, &PlayerSettings::fullScreen},
    {"WindowWidth", &PlayerSettings::windowWidth, nullptr, 640, 7680},
    {"WindowHeight", &PlayerSettings::windowHeight, nullptr, 360, 4320},
    {"Shadows", nullptr, &PlayerSettings::shadows},
    {"ShadowQuality", &PlayerSettings::shadowQuality, nullptr, PlayerSettings::kLowShadows,
     PlayerSettings::kHighShadows},
    {"Multisampling", &PlayerSettings::multisampling, nullptr, 0, 8, true},
    {"RenderScale", &PlayerSettings::renderScale, nullptr, 50, 100},
    {"CameraSensitivity", &PlayerSettings::cameraSensitivity, nullptr, 10, 300},
    {"InvertLook", nullptr, &PlayerSettings::invertLook},
};

// The listed counts replace the range for multisampling: 3 lies within 0 to 8 yet is refused.
bool Allowed(const Field& f, int v) {
    if (f.multisampling)
        return std::ranges::find(PlayerSettings::kMultisampling, v) != std::end(PlayerSettings::kMultisampling);
    return v >= f.min && v <= f.max;
}

std::string AllowedText(const Field& f) {
    if (f.multisampling) return "0, 2, 4 or 8";
    if (f.flag) return "0 or 1";
    return std::to_string(f.min) + " to " + std::to_string(f.max);
}

int Get(const PlayerSettings& s, const Field& f) {
    return f.number ? s.*f.number : (s.*f.flag ? 1 : 0);
}

void Set(PlayerSettings& s, const Field& f, int v) {
    if (f.number)
        s.*f.number = v;
    else
        s.*f.flag = v != 0;
}

struct CurrentState {
    std::optional<PlayerSettings> settings;
    std::string folder;
};

CurrentState& Current() {
    static CurrentState state;
    return state;
}

}  // namespace

PlayerSettings PlayerSettings::Read(const StoredSettings& store) {
    PlayerSettings s;
    const PlayerSettings defaults;
    for (const Field& f : kFields) {
        // s starts out with the defaults, so skipping a key or refusing its value leaves the
        // default in place.
        if (!store.HasKey(f.key)) continue;
        const int v = store.GetInt(f.key);
        if (Allowed(f, v)) {
            Set(s, f, v);
            continue;
        }
        const std::string file =
            store.file().empty() ? std::string("settings") : "Settings file " + store.file().string();
        LogWarning(file + ": \"" + f.key + "\" is " + std::to_string(v) + ", not " + AllowedText(f) + "; using " +
                   std::to_string(Get(defaults, f)));
    }
    return s;
}

void PlayerSettings::Write(StoredSettings& store) const {
    // Each SetInt saves the file, so unchanged keys are skipped. A stored key is updated even to
    // its default: with RenderScale stored as 80 and now 100, leaving it alone would bring 80 back
    // at the next Read.
    for (const Field& f : kFields) {
        const int v = Get(*this, f);
        // A key never stored stays out of the file while it holds the default.
        if (store.HasKey(f.key) ? store.GetInt(f.key) != v : v != Get(PlayerSettings{}, f)) store.SetInt(f.key, v);
    }
}

const PlayerSettings& CurrentPlayerSettings() {
    CurrentState& state = Current();
    const std::string& folder = App().persistentDataPath();
    // Values changed directly in Settings() are not noticed here while the folder stays the same.
    if (!state.settings || state.folder != folder) {
        state.folder = folder;
        state.settings = PlayerSettings::Read(Settings());
    }
    return *state.settings;
}

void SetCurrentPlayerSettings(const PlayerSettings& settings) {
    CurrentState& state = Current();
    // Recording the folder as well keeps the next CurrentPlayerSettings call from reading the
    // store again over these values.
    state.folder = App().persistentDataPath();
    state.settings = settings;
    settings.Write(Settings());
}

}  // namespace mm
