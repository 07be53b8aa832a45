/*
 * Copies the session's SoundOn flag into the Toggle once at start; later changes are not followed
 * here.
 */
#include "menus/SoundToggle.h"

#include "framework/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Toggle.h"

void SoundToggle::Start() {
    gameObject()
        ->RequireComponent<mm::Toggle>("Toggle for its SoundToggle")
        .SetIsOnWithoutNotify(GameManager::Instance().SoundOn);
}

void SoundToggle::Describe(mm::TypeInfo<SoundToggle>&) {}
