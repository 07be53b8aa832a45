#pragma once
// The menus' music holder in the main-menu scene. The music object is kept across scene loads
// (DontDestroyAudio) and found by its name "MainMenu-SFX" when a level starts; the splash screen
// brings one along and every visit to the main menu brings another. Only the first of them may live
// on, or silent copies pile up and the level start removes the wrong one.
#include "platform/core/Component.h"

/// Retires its own object when a music object of the same name already outlives scene loads.
class MenuMusic : public mm::Behaviour {
public:
    /// Deactivates the object (so it neither plays nor becomes persistent) when a kept twin exists.
    void Awake() override;

    /// No fields or operations.
    static void Describe(mm::TypeInfo<MenuMusic>& t);
};
