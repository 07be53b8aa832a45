#pragma once
// The splash screen: loads the save file (once per run) and after a short wait opens the first menu.
#include "framework/Scenes.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

/// Start-up screen controller.
class VKR_SplashScreen : public mm::Behaviour {
public:
    Scenes NextScene = Scenes::SplashScreen;  ///< the scene to open after the wait
    float WaitTime = 0;                       ///< seconds of scaled time to wait; 0 when not set

    /// Time scale 1, sound on whatever the switch says, the save file loaded once, then StartGame().
    void Start() override;
    /// Waits WaitTime scaled seconds, then loads NextScene.
    mm::Routine StartGame();
    /// Loads the save file into a fresh record and marks the session initialised.
    void InitializeGame();

    /// Fields and operations for content.
    static void Describe(mm::TypeInfo<VKR_SplashScreen>& t);
};
