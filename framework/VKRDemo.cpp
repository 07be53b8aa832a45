/*
 * Hands each button press straight to the GameManager singleton. It holds no state, so several of
 * these components in a scene act alike, and outcomes are decided in the session, not here.
 */
#include "framework/VKRDemo.h"

#include "framework/GameManager.h"
#include "platform/core/Reflection.h"

void VKRDemo::TaskComplete() {
    GameManager::Instance().TaskComplete();
}
void VKRDemo::GameLoose(int index) {
    GameManager::Instance().GameLoose(index);
}
void VKRDemo::PauseTimer() {
    GameManager::Instance().PauseTimer();
}
void VKRDemo::ResumeTimer() {
    GameManager::Instance().ResumeTimer();
}

void VKRDemo::Describe(mm::TypeInfo<VKRDemo>& t) {
    t.Op("TaskComplete", &VKRDemo::TaskComplete)
        .Op("GameLoose", &VKRDemo::GameLoose)
        .Op("PauseTimer", &VKRDemo::PauseTimer)
        .Op("ResumeTimer", &VKRDemo::ResumeTimer);
}
