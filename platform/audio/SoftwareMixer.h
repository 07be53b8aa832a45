#pragma once
// SoftwareMixer: the voices behind audio sources, mixed into interleaved float stereo. A fixed number
// of voices play at once; when all are busy a new voice takes the place of the least important one
// (highest priority number, then the one started first) if it is at least as important, else it is
// not heard. The SDL output pulls Mix from its audio thread, so every call takes the mixer's lock. With
// no output attached it is a silent device that still keeps the voices and a record of what was played.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioMixerBackend.h"

namespace mm {

/// One voice start, as the mixer recorded it.
struct PlayedSound {
    std::string clip;    ///< the clip's name
    float volume = 1;    ///< the voice's volume when started
    int priority = 128;  ///< its priority
    bool heard = true;   ///< false when every voice was busy with more important sounds
};

/// A many-voice mixer.
class SoftwareMixer : public AudioMixerBackend {
public:
    /// `voices` play at once (at least 1); `sampleRate` is the output's rate in Hz.
    explicit SoftwareMixer(int voices = 32, int sampleRate = 48000);

    int StartVoice(const VoiceRequest& request) override;
    void StopVoice(int id) override;
    void SetVoicePaused(int id, bool paused) override;
    void SetVoiceVolume(int id, float volume) override;
    void SetListenerPause(bool paused) override;
    void SetListenerVolume(float volume) override;
    void SetVoiceSpatial(int id, const VoiceSpatial& spatial) override;
    void SetListener(const std::optional<ListenerPose>& pose) override;

    /// Adds `frames` frames of interleaved stereo to `out` (the caller clears it); paused voices keep
    /// their place, finished voices free themselves. Samples are clamped to -1..1. Positioned voices
    /// are softened and panned for the listener (see SpatialGain); a change of their gains is spread
    /// over the frames of one call, so moving sounds do not click.
    void Mix(float* out, int frames);

    /// Voices sounding now (paused ones included).
    int activeVoices() const;
    /// True while the voice with this id is sounding.
    bool IsVoiceActive(int id) const;
    /// Every voice start so far, oldest first (the last 256).
    std::vector<PlayedSound> played() const;
    /// The output's sample rate in Hz.
    int sampleRate() const { return sampleRate_; }

private:
    struct Voice {
        int id = 0;
        VoiceRequest request;
        double position = 0;  // in the clip's frames
        bool paused = false;
        uint64_t order = 0;  // start order, for choosing whom to replace
        StereoGain gain;     // the spatial gains of the last mixed frame
        bool mixed = false;  // false until its first frame is mixed
    };
    void Record(const VoiceRequest& request, bool heard);
    Voice* Find(int id);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;        // the playing ones, at most maxVoices_
    std::vector<PlayedSound> played_;  // a ring of the last starts
    size_t playedNext_ = 0;            // the slot the next start is written to
    size_t playedCount_ = 0;           // slots written so far, up to the ring's size
    int maxVoices_;
    int sampleRate_;
    int nextId_ = 0;
    uint64_t started_ = 0;
    bool listenerPaused_ = false;
    float listenerVolume_ = 1;
    std::optional<ListenerPose> listener_;
};

}  // namespace mm
