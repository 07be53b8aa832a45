/*
 * Owns the single audio backend, created as a SoftwareMixer on first use and replaceable at run
 * time. References from AudioBackend die with a replacement.
 */
#include "platform/audio/AudioMixerBackend.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/SoftwareMixer.h"

namespace mm {
namespace {

std::unique_ptr<AudioMixerBackend>& Backend() {
    static std::unique_ptr<AudioMixerBackend> backend = std::make_unique<SoftwareMixer>();
    return backend;
}

}  // namespace

AudioMixerBackend& AudioBackend() {
    return *Backend();
}

void SetAudioBackend(std::unique_ptr<AudioMixerBackend> backend) {
    Backend().reset();  // an output closes before the next one opens
    Backend() = backend ? std::move(backend) : std::make_unique<SoftwareMixer>();
    // Pause and volume are kept by AudioListener, so a new backend starts without them.
    Backend()->SetListenerPause(AudioListener::pause());
    Backend()->SetListenerVolume(AudioListener::volume());
}

}  // namespace mm
