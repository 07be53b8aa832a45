#pragma once
// AudioSource: plays clips from a scene object. The playback model (playing, paused, held by the global
// pause, over after the clip's length of real time) lives here, so headless runs and tests see the
// same isPlaying as the windowed game; the mixer backend only makes the sound.
#include <memory>
#include <vector>

#include "platform/audio/Spatial.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace mm {

class AudioClip;

/// A sound emitter.
class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;   ///< what Play plays
    bool playOnAwake = true;           ///< plays the clip each time the source becomes enabled
    bool loop = false;                 ///< starts again at the end instead of stopping
    float pitch = 1;                   ///< playback speed factor (1 normal; the clip ends after length / |pitch|)
    bool mute = false;                 ///< silent, but plays on
    bool ignoreListenerPause = false;  ///< plays on through the global audio pause (menu sounds while frozen)
    bool music = false;       ///< follows the music volume (AudioListener::musicVolume), else the effects volume
    float minDistance = 1;    ///< positioned sound is at full loudness up to here, metres
    float maxDistance = 500;  ///< and stops fading here (Linear: silent from here), metres
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;  ///< how positioned sound fades

    /// Loudness 0..1 (default 1) before the music or effects volume; values outside are clamped.
    float volume() const { return Mathf::Clamp01(volume_); }
    void SetVolume(float v) { volume_ = Mathf::Clamp01(v); }
    /// 0 most important .. 256 least (default 128); clamped.
    int priority() const { return Mathf::Clamp(priority_, 0, 256); }
    void SetPriority(int p) { priority_ = Mathf::Clamp(p, 0, 256); }
    /// 0 flat 2D .. 1 fully 3D (default 0); clamped. A 3D source is softened by its distance to the
    /// AudioListener and panned by where it lies from the listener's facing.
    float spatialBlend() const { return Mathf::Clamp01(spatialBlend_); }
    void SetSpatialBlend(float b) { spatialBlend_ = Mathf::Clamp01(b); }

    /// Plays the clip from the start (a playing clip restarts). Nothing happens without a clip or while
    /// the source is disabled or its object inactive.
    void Play();
    /// Stops the clip and every one-shot.
    void Stop();
    /// Holds the clip and the one-shots where they are.
    void Pause();
    /// Goes on after Pause.
    void UnPause();
    /// Plays a clip once on top of whatever plays, at volume() * volumeScale; the clip field is untouched.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
    /// True while the clip or a one-shot is playing (held by the global pause counts; Pause does not).
    bool isPlaying() const;
    /// Position in the clip, seconds.
    float time() const { return main_.time; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// Tells the mixer where the source is now, once everything has moved this frame.
    void LateUpdate() override;
    static void Describe(TypeInfo<AudioSource>& t);

private:
    struct Voice {
        int id = 0;             // backend voice
        float length = 0;       // seconds of clip
        float time = 0;         // seconds played
        double startedAt = -1;  // unscaled clock when started: that frame does not count
        float scale = 1;        // a one-shot's volume scale
    };
    bool CanPlay() const;
    VoiceSpatial Spatial() const;
    float VoiceVolume(float scale) const;
    // Moves a voice on by dt; false once a non-looping voice has reached its end.
    bool Advance(Voice& v, float dt, double now, bool looping) const;
    void StopVoices();

    float volume_ = 1;
    int priority_ = 128;
    float spatialBlend_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    Voice main_;
    std::vector<Voice> oneShots_;
    float sentVolume_ = -1;     // last volume told to the backend
    VoiceSpatial sentSpatial_;  // last placement told to the backend
};

}  // namespace mm
