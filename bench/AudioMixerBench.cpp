// The software mixer's cost per audio buffer (1024 stereo frames at 48 kHz, about 21 ms of sound) with
// every voice busy, clips at 44.1 kHz so each voice resamples.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoftwareMixer.h"

namespace {

void BM_MixFullVoices(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    mm::SoftwareMixer mixer(voices, 48000);
    auto clip = mm::AudioClip::Tone(440, 5, 0.2f, 44100);
    for (int i = 0; i < voices; ++i) {
        mm::VoiceRequest r;
        r.clip = clip;
        r.loop = true;
        r.volume = 0.1f;
        mixer.StartVoice(r);
    }
    std::vector<float> out(2048);
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        mixer.Mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024 * voices);
}
BENCHMARK(BM_MixFullVoices)->Arg(8)->Arg(32);

}  // namespace
