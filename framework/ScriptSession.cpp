/*
 * Lets scripts prepare and observe a level: the operations write choices into GameManager or
 * change the scene, and Current() copies engine state into the fields. Choose mode and level
 * before the gameplay scene starts, because its controller copies CurrentLevel during set-up.
 * Coins count only when added afterwards, since the controller's Start sets them back to 0.
 */
#include "framework/ScriptSession.h"

#include "framework/GameManager.h"
#include "framework/Saturating.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"

ScriptSession& ScriptSession::Current() {
    static ScriptSession session;
    // Time is read only when an engine exists; without one the normal scale of 1 is reported.
    session.timeScale = mm::Engine::HasCurrent() ? mm::Time::timeScale() : 1.0f;
    session.audioPaused = mm::AudioListener::pause();
    return session;
}

void ScriptSession::SelectMode(std::string mode) {
    GameManager& gm = GameManager::Instance();
    // Tested before a flag is written, so a misspelt mode leaves the earlier choice whole.
    if (mode != "survival" && mode != "bus" && mode != "robot" && mode != "war" && mode != "none") {
        mm::LogError("Unknown game mode '" + mode + "' (survival, bus, robot, war or none)");
        return;
    }
    gm.survivalMode = mode == "survival";
    gm.busMode = mode == "bus";
    gm.robotMode = mode == "robot";
    gm.warMode = mode == "war";
}

void ScriptSession::SelectLevel(int level) {
    GameManager::Instance().CurrentLevel = level;
}

void ScriptSession::PickUpCoins(int count) {
    GameManager& gm = GameManager::Instance();
    gm.coinsCount = SaturatingAdd(gm.coinsCount, count);
}

void ScriptSession::LoadScene(std::string name) {
    mm::SceneManager::LoadScene(name);
}

void ScriptSession::Describe(mm::TypeInfo<ScriptSession>& t) {
    t.Field("timeScale", &ScriptSession::timeScale)
        .Field("audioPaused", &ScriptSession::audioPaused)
        .Op("SelectMode", &ScriptSession::SelectMode)
        .Op("SelectLevel", &ScriptSession::SelectLevel)
        .Op("PickUpCoins", &ScriptSession::PickUpCoins)
        .Op("LoadScene", &ScriptSession::LoadScene);
}
