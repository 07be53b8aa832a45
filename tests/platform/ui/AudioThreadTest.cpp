// The SDL output pulls the mixer from its own audio thread while the game starts, changes and stops
// voices on the main thread: the two meet only under the mixer's lock (the ThreadSanitizer build runs
// this test to see that they do).
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerBackend.h"
#include "platform/audio/SdlAudio.h"

namespace mm::test {
namespace {

TEST(AudioThreadTest, TheOutputThreadMixesWhileTheGameChangesVoices) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // runs the audio thread in real time without a sound card
    const std::string opened = audio::OpenSdlAudio();
    ::unsetenv("SDL_AUDIODRIVER");
    if (opened.rfind("SDL audio", 0) != 0) GTEST_SKIP() << opened;
    AudioMixerBackend& output = AudioBackend();
    const std::shared_ptr<AudioClip> clip = AudioClip::FromSamples("tone", std::vector<float>(4410, 0.2f), 1, 44100);
    for (int i = 0; i < 150; ++i) {
        VoiceRequest voice;
        voice.clip = clip;
        voice.loop = i % 4 == 0;
        const int id = output.StartVoice(voice);
        output.SetVoiceVolume(id, 0.5f);
        if (i % 3 == 0) output.StopVoice(id);
        output.SetVoicePaused(id, i % 5 == 0);
        output.SetListenerPause(i % 10 == 0);
        output.SetListenerVolume(i % 2 ? 1.0f : 0.8f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // let the audio thread mix meanwhile
    }
    audio::CloseSdlAudio();
}

}  // namespace
}  // namespace mm::test
