/*
 * Finds the level controller through its tag; a tagged object without one is skipped, and the
 * error is logged only when none has one.
 */
#include "framework/LevelOutcome.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

LevelOutcome* LevelOutcome::Find() {
    const auto tagged = mm::FindGameObjectsWithTag("GameController");
    for (mm::GameObject* go : tagged)
        if (auto* outcome = go->GetComponent<LevelOutcome>()) return outcome;
    if (!tagged.empty())
        mm::LogError("Object tagged GameController has no VKR_GameController: " + tagged.front()->Path());
    return nullptr;
}
