#pragma once
// Test buttons for the level flow: each operation forwards to the session and does nothing else.
#include "platform/core/Component.h"

/// Component for wiring test buttons to the session's level calls.
class VKRDemo : public mm::Behaviour {
public:
    /// GameManager::TaskComplete().
    void TaskComplete();
    /// GameManager::GameLoose(index).
    void GameLoose(int index);
    /// GameManager::PauseTimer().
    void PauseTimer();
    /// GameManager::ResumeTimer().
    void ResumeTimer();

    /// Operations for content bindings.
    static void Describe(mm::TypeInfo<VKRDemo>& t);
};
