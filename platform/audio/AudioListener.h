#pragma once
// AudioListener: the ears of the scene (on the camera): positioned sources are heard from its place and
// facing. Its statics are the global audio state every source obeys: the pause the game switches with
// its sound setting and while frozen, and the master volume.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace mm {

/// The scene's listener; the statics are process-wide. One listener hears at a time: the one enabled
/// last. With none, positioned sources sound flat, as 2D ones do.
class AudioListener : public Behaviour {
public:
    /// The listener that hears now, or null.
    static AudioListener* current();

    void OnEnable() override;
    void OnDisable() override;
    /// Tells the mixer where the ears are, once everything has moved this frame.
    void LateUpdate() override;

    /// Turns the global audio pause on or off: sources hold their place while it is on, except those
    /// that ignore it.
    static void SetPause(bool paused);
    /// True while the global audio pause is on; default off.
    static bool pause();
    /// Master volume 0..1; default 1.
    static float volume();
    static void SetVolume(float v);
    /// The player's music and effects volumes 0..1 (default 1): every source follows one of them, as its
    /// `music` field says, from its next update on.
    static float musicVolume();
    static void SetMusicVolume(float v);
    static float effectsVolume();
    static void SetEffectsVolume(float v);

    static void Describe(TypeInfo<AudioListener>&) {}
};

}  // namespace mm
