#pragma once
// What scripts and tests of the headless driver use to start a level without going through the menus
// (the choices level selection would hand over), and to read the global state a level end leaves
// behind. Registered as the singleton @Session.
#include <string>

namespace mm {
template <class T>
class TypeInfo;
}

/// Script entry points into the session; the fields mirror the engine at the moment they are read.
class ScriptSession {
public:
    float timeScale = 1;       ///< the time scale (0 while the game is frozen)
    bool audioPaused = false;  ///< the global audio pause

    /// The instance with its fields brought up to date.
    static ScriptSession& Current();

    /// Chooses a mode as the mode buttons do: "survival", "bus", "robot" or "war" sets its flag and
    /// clears the others; "none" clears all four. Anything else is logged and changes nothing.
    void SelectMode(std::string mode);
    /// GameManager's CurrentLevel (1-based).
    void SelectLevel(int level);
    /// Counts coins as picked up in the running level.
    void PickUpCoins(int count);
    /// Loads the scene of that name at the end of the frame.
    void LoadScene(std::string name);

    /// Fields and operations for scripts.
    static void Describe(mm::TypeInfo<ScriptSession>& t);
};
