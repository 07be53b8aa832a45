#pragma once
// The sound output behind audio sources. Sources keep their own playback model (what plays, for how
// long, paused or not); a backend only turns voices into sound. The default is a SoftwareMixer with no
// output: silent, but it keeps the voices and a record of what was played (headless runs and tests
// read it); the windowed game installs the SDL output (platform/audio/SdlAudio.h).
#include <memory>
#include <optional>

#include "platform/audio/Spatial.h"
#include "platform/core/Math.h"

namespace mm {

class AudioClip;

/// What one voice plays.
struct VoiceRequest {
    std::shared_ptr<AudioClip> clip;   ///< the sound (never null)
    float volume = 1;                  ///< 0..1, the source's volume (and a one-shot's scale), mute applied
    float pitch = 1;                   ///< playback speed factor
    bool loop = false;                 ///< start again at the end
    int priority = 128;                ///< 0 most important .. 256 least, for voice stealing
    VoiceSpatial spatial;              ///< where it sounds from (spatialBlend 0: flat 2D)
    bool ignoreListenerPause = false;  ///< plays on through the global pause
};

/// The mixer interface; ids are the backend's own, never 0.
class AudioMixerBackend {
public:
    virtual ~AudioMixerBackend() = default;
    /// Starts a voice; returns its id.
    virtual int StartVoice(const VoiceRequest& request) = 0;
    /// Stops a voice (unknown ids are ignored).
    virtual void StopVoice(int id) = 0;
    /// Holds or resumes one voice.
    virtual void SetVoicePaused(int id, bool paused) = 0;
    /// Changes one voice's volume (0..1, mute applied).
    virtual void SetVoiceVolume(int id, float volume) = 0;
    /// The global pause: holds every voice that does not ignore it.
    virtual void SetListenerPause(bool paused) = 0;
    /// The master volume, 0..1.
    virtual void SetListenerVolume(float volume) = 0;
    /// Moves a voice or changes how distance softens it (sources call this as they move).
    virtual void SetVoiceSpatial(int /*id*/, const VoiceSpatial& /*spatial*/) {}
    /// Where the listener is now; none: there is no listener and positioned voices sound flat.
    virtual void SetListener(const std::optional<ListenerPose>& /*pose*/) {}
};

/// A backend that makes no sound (headless runs and tests).
class SilentAudioBackend : public AudioMixerBackend {
public:
    int StartVoice(const VoiceRequest&) override { return ++nextId_; }
    void StopVoice(int) override {}
    void SetVoicePaused(int, bool) override {}
    void SetVoiceVolume(int, float) override {}
    void SetListenerPause(bool) override {}
    void SetListenerVolume(float) override {}

private:
    int nextId_ = 0;
};

/// The backend in use (a SoftwareMixer without output until one is installed).
AudioMixerBackend& AudioBackend();
/// Installs a backend (null puts a fresh SoftwareMixer without output back); it is told the current
/// pause and volume.
void SetAudioBackend(std::unique_ptr<AudioMixerBackend> backend);

}  // namespace mm
