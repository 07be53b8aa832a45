#include "menus/SoundToggle.h"

#include "framework/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Toggle.h"

void SoundToggle::Start() {
    mm::Toggle* toggle = gameObject()->GetComponent<mm::Toggle>();
    if (!toggle) throw mm::MissingReference(gameObject()->Path() + " has no Toggle for its SoundToggle");
    toggle->SetIsOnWithoutNotify(GameManager::Instance().SoundOn);
}

void SoundToggle::Describe(mm::TypeInfo<SoundToggle>&) {}
