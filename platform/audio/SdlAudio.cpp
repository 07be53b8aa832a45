#include "platform/audio/SdlAudio.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "platform/audio/AudioMixerBackend.h"
#include "platform/audio/SoftwareMixer.h"

namespace mm::audio {
namespace {

constexpr int kVoices = 32;
constexpr int kRate = 48000;

// The mixer and the device that pulls it. Closing the device waits for its callback to return, so the
// mixer outlives every pull.
class SdlAudioBackend : public AudioMixerBackend {
public:
    ~SdlAudioBackend() override {
        if (device_) SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    /// Opens the current driver's default device (float stereo at kRate; SDL converts for the card).
    static std::unique_ptr<SdlAudioBackend> Open(std::string& why) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
            return nullptr;
        }
        auto backend = std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend);
        SDL_AudioSpec want{};
        want.freq = kRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &Pull;
        want.userdata = backend->mixer_.get();
        SDL_AudioSpec got{};
        backend->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
        if (backend->device_ == 0) {
            why = SDL_GetError();
            return nullptr;  // the destructor leaves the audio part again
        }
        SDL_PauseAudioDevice(backend->device_, 0);
        return backend;
    }

    int StartVoice(const VoiceRequest& r) override { return mixer_->StartVoice(r); }
    void StopVoice(int id) override { mixer_->StopVoice(id); }
    void SetVoicePaused(int id, bool paused) override { mixer_->SetVoicePaused(id, paused); }
    void SetVoiceVolume(int id, float volume) override { mixer_->SetVoiceVolume(id, volume); }
    void SetListenerPause(bool paused) override { mixer_->SetListenerPause(paused); }
    void SetListenerVolume(float volume) override { mixer_->SetListenerVolume(volume); }

private:
    SdlAudioBackend() = default;

    // Runs on SDL's audio thread.
    static void Pull(void* mixer, Uint8* stream, int bytes) {
        std::memset(stream, 0, static_cast<size_t>(bytes));
        static_cast<SoftwareMixer*>(mixer)->Mix(reinterpret_cast<float*>(stream),
                                                bytes / static_cast<int>(2 * sizeof(float)));
    }

    std::unique_ptr<SoftwareMixer> mixer_ = std::make_unique<SoftwareMixer>(kVoices, kRate);
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::string OpenSdlAudio() {
    SetAudioBackend(nullptr);  // closes an output opened before
    std::string why;
    if (auto backend = SdlAudioBackend::Open(why)) {
        const char* driver = SDL_GetCurrentAudioDriver();
        SetAudioBackend(std::move(backend));
        return std::string("SDL audio (") + (driver ? driver : "?") + ", " + std::to_string(kRate) + " Hz)";
    }
    // No sound card: the dummy driver still runs the mixer in real time.
    const std::string first = why;
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (auto backend = SdlAudioBackend::Open(why)) {
        SetAudioBackend(std::move(backend));
        return "SDL audio (dummy driver; the sound card did not open: " + first + ")";
    }
    SetAudioBackend(std::make_unique<SoftwareMixer>(kVoices, kRate));
    return "no audio output (" + first + "; dummy driver: " + why + ")";
}

void CloseSdlAudio() {
    SetAudioBackend(nullptr);
}

}  // namespace mm::audio
