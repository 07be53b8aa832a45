#pragma once
// Keeps the menus' music object alive across scene loads, so the music runs on between menus.
#include "platform/core/Component.h"

/// Marks its object to survive scene loads on the first frame.
class DontDestroyAudio : public mm::Behaviour {
public:
    /// DontDestroyOnLoad on its own object.
    void Start() override;

    /// No fields or operations.
    static void Describe(mm::TypeInfo<DontDestroyAudio>& t);
};
