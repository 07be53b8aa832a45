#pragma once
// How the session reaches the level controller of the gameplay scene. The controller lives in a folder
// built on top of this one, so it is reached by its registered name, never by its C++ type.
#include <string_view>

namespace mm {
class Component;
struct TypeDesc;
}  // namespace mm

/// The level controller found in the loaded scenes, with its registered description.
struct LevelControllerLink {
    mm::Component* controller = nullptr;  ///< the VKR_GameController component; null when none
    const mm::TypeDesc* type = nullptr;   ///< its registered type

    /// The controller on the first active object tagged "GameController"; empty when there is none.
    static LevelControllerLink Find();

    /// Calls OnLevelCheck(reasonIndex); logs an error when the controller lacks that operation.
    void OnLevelCheck(int reasonIndex) const;
    /// Sets the controller's TimerPaused field.
    void SetTimerPaused(bool paused) const;
    /// Reads the controller's TimerPaused field (false when it has none).
    bool TimerPaused() const;

    explicit operator bool() const { return controller != nullptr; }
};
