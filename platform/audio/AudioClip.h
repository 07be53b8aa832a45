#pragma once
// AudioClip: a sound asset. A ".wav" file under content (PCM 8/16/24/32-bit or 32-bit float), or a
// ".json" tone description { "tone": 440, "seconds": 0.2, "volume": 0.5 } synthesised at load.
// Samples are kept, converted to floats, for the mixer.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mm {

/// A decoded sound.
class AudioClip {
public:
    /// Loads a ".wav" or ".json" clip under content; throws ContentError naming the path on a missing,
    /// unsafe or malformed file.
    static std::shared_ptr<AudioClip> LoadAsset(const std::string& path);
    /// Decodes WAV bytes; `where` names the source in errors (ContentError).
    static std::shared_ptr<AudioClip> FromWav(std::string_view bytes, const std::string& where);
    /// A sine tone: hz (0 gives silence), seconds > 0, volume 0..1, sample rate in Hz.
    static std::shared_ptr<AudioClip> Tone(float hz, float seconds, float volume, int frequency = 44100);
    /// A clip from interleaved samples in -1..1.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                  int frequency);

    /// File name without folder and extension (or the name given in code).
    const std::string& name() const { return name_; }
    /// Content path it was loaded from; empty for clips made in code.
    const std::string& path() const { return path_; }
    /// Duration in seconds.
    float length() const {
        return frequency_ > 0 ? static_cast<float>(samples_) / static_cast<float>(frequency_) : 0.0f;
    }
    /// Sample frames per channel.
    int samples() const { return samples_; }
    /// 1 mono, 2 stereo, ...
    int channels() const { return channels_; }
    /// Sample rate in Hz.
    int frequency() const { return frequency_; }
    /// Interleaved samples in -1..1, samples() * channels() of them.
    const std::vector<float>& data() const { return data_; }

private:
    std::string name_;
    std::string path_;
    int samples_ = 0;
    int channels_ = 0;
    int frequency_ = 0;
    std::vector<float> data_;
};

}  // namespace mm
