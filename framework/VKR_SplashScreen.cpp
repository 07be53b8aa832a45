/*
 * Start-up scene logic: Start resets the global time and audio state, makes sure a session exists,
 * then hands over to a coroutine that changes the scene.
 */
#include "framework/VKR_SplashScreen.h"

#include "framework/GameManager.h"
#include "framework/ScreenStart.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"

void VKR_SplashScreen::Start() {
    // Has to come before StartGame, whose wait runs on scaled time: with a scale of 0 left over, a
    // positive wait would never finish.
    mm::Time::SetTimeScale(1);
    // The splash always plays sound; the switch applies from the menus on.
    mm::AudioListener::SetPause(false);
    if (!GameManager::Instance().Initialized) InitializeGame();
    StartCoroutine(StartGame());
}

mm::Routine VKR_SplashScreen::StartGame() {
    co_await mm::WaitForSeconds(WaitTime);
    LoadScene(NextScene);
}

void VKR_SplashScreen::InitializeGame() {
    InitializeSession();
}

void VKR_SplashScreen::Describe(mm::TypeInfo<VKR_SplashScreen>& t) {
    t.Field("NextScene", &VKR_SplashScreen::NextScene)
        .Field("WaitTime", &VKR_SplashScreen::WaitTime)
        .Op("StartGame", &VKR_SplashScreen::StartGame)
        .Op("InitializeGame", &VKR_SplashScreen::InitializeGame);
}
