/*
 * Holds the process-wide listening state and passes it on to the audio backend. Enabling a
 * listener makes it current and sends its pose, LateUpdate refreshes that pose each frame, and
 * disabling the current one withdraws it. Pause and master volume are both stored and forwarded,
 * while the music and effects volumes are only stored.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioMixerBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace mm {
namespace {

struct ListenerState {
    bool paused = false;
    float volume = 1;
    float music = 1;
    float effects = 1;
    // A Ref rather than a raw pointer, because this static state can outlive the listener it
    // names.
    Ref<AudioListener> current;
};

ListenerState& State() {
    static ListenerState state;
    return state;
}

}  // namespace

AudioListener* AudioListener::current() {
    return State().current.Get();
}

void AudioListener::OnEnable() {
    State().current = this;
    AudioBackend().SetListener(ListenerPose{transform()->position(), transform()->rotation()});
}

void AudioListener::OnDisable() {
    // A listener that has already been superseded must not clear the pose of the one that took
    // over.
    if (State().current.Get() != this) return;
    State().current = nullptr;
    AudioBackend().SetListener(std::nullopt);
}

void AudioListener::LateUpdate() {
    ListenerState& state = State();
    if (!state.current.Alive()) state.current = this;  // the one that heard last is gone: this one takes over
    if (state.current.Get() == this)
        AudioBackend().SetListener(ListenerPose{transform()->position(), transform()->rotation()});
}

void AudioListener::SetPause(bool paused) {
    State().paused = paused;
    AudioBackend().SetListenerPause(paused);
}

bool AudioListener::pause() {
    return State().paused;
}

float AudioListener::volume() {
    return State().volume;
}

void AudioListener::SetVolume(float v) {
    State().volume = Mathf::Clamp01(v);
    // Sends the stored value, not the argument, so the backend gets the clamped one: 1.5 arrives
    // as 1.
    AudioBackend().SetListenerVolume(State().volume);
}

float AudioListener::musicVolume() {
    return State().music;
}
void AudioListener::SetMusicVolume(float v) {
    State().music = Mathf::Clamp01(v);
}
float AudioListener::effectsVolume() {
    return State().effects;
}
void AudioListener::SetEffectsVolume(float v) {
    State().effects = Mathf::Clamp01(v);
}

}  // namespace mm
