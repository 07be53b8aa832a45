#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioMixerBackend.h"
#include "platform/core/Math.h"

namespace mm {
namespace {

struct ListenerState {
    bool paused = false;
    float volume = 1;
};

ListenerState& State() {
    static ListenerState state;
    return state;
}

}  // namespace

void AudioListener::SetPause(bool paused) {
    State().paused = paused;
    AudioBackend().SetListenerPause(paused);
}

bool AudioListener::pause() { return State().paused; }

float AudioListener::volume() { return State().volume; }

void AudioListener::SetVolume(float v) {
    State().volume = Mathf::Clamp01(v);
    AudioBackend().SetListenerVolume(State().volume);
}

}  // namespace mm
