/*
 * Hides the cursor once in Start, but requests the lock again in every Update.
 */
#include "player/CursorLockHide.h"

#include "platform/core/Reflection.h"
#include "platform/services/Application.h"

void CursorLockHide::Start() {
    mm::App().SetCursorVisible(false);
}

void CursorLockHide::Update() {
    mm::App().SetCursorLocked(true);
}

void CursorLockHide::Describe(mm::TypeInfo<CursorLockHide>&) {}
