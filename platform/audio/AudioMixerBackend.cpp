#include "platform/audio/AudioMixerBackend.h"

#include "platform/audio/AudioListener.h"

namespace mm {
namespace {

std::unique_ptr<AudioMixerBackend>& Backend() {
    static std::unique_ptr<AudioMixerBackend> backend = std::make_unique<SilentAudioBackend>();
    return backend;
}

}  // namespace

AudioMixerBackend& AudioBackend() { return *Backend(); }

void SetAudioBackend(std::unique_ptr<AudioMixerBackend> backend) {
    Backend() = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    Backend()->SetListenerPause(AudioListener::pause());
    Backend()->SetListenerVolume(AudioListener::volume());
}

}  // namespace mm
