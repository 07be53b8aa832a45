#pragma once
// The main menu's sound switch shows the session's sound setting when the menu opens, not its
// design-time state (the player may have switched the sound off on an earlier visit).
#include "platform/core/Component.h"

/// Sets the Toggle on its object to GameManager::SoundOn on the first frame, without raising its event.
class SoundToggle : public mm::Behaviour {
public:
    /// Shows the current sound setting.
    void Start() override;

    /// No fields or operations.
    static void Describe(mm::TypeInfo<SoundToggle>& t);
};
