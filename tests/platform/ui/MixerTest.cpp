// The software mixer, mixed into a buffer (no device is opened): levels, overlap, resampling, loops,
// the voice limit and priorities, the global and per-voice pause; and what a headless run records.
#include <cstring>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoftwareMixer.h"
#include "tests/platform/ui/UiFixture.h"

namespace mm::test {
namespace {

// A mono clip holding one level throughout.
std::shared_ptr<AudioClip> Level(float level, int frames, int rate = 1000, std::string name = "level") {
    return AudioClip::FromSamples(std::move(name), std::vector<float>(static_cast<size_t>(frames), level), 1, rate);
}

VoiceRequest Voice(std::shared_ptr<AudioClip> clip, float volume = 1, int priority = 128) {
    VoiceRequest r;
    r.clip = std::move(clip);
    r.volume = volume;
    r.priority = priority;
    return r;
}

// Mixes n frames; returns the left channel (the right one must match for mono clips).
std::vector<float> Pull(SoftwareMixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
    mixer.Mix(out.data(), frames);
    std::vector<float> left;
    for (int i = 0; i < frames; ++i) {
        EXPECT_EQ(out[2 * i], out[2 * i + 1]);
        left.push_back(out[2 * i]);
    }
    return left;
}

TEST(MixerTest, OneShotsOverlapAndEndOnTheirOwn) {
    SoftwareMixer mixer(8, 1000);
    mixer.StartVoice(Voice(Level(0.5f, 4), 0.5f));  // 0.25 for 4 frames
    mixer.StartVoice(Voice(Level(0.25f, 2)));       // 0.25 for 2 frames on top
    EXPECT_EQ(Pull(mixer, 6), (std::vector<float>{0.5f, 0.5f, 0.25f, 0.25f, 0, 0}));
    EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST(MixerTest, LoudSumsAreClampedAndTheListenerVolumeScalesAll) {
    SoftwareMixer mixer(8, 1000);
    for (int i = 0; i < 3; ++i) mixer.StartVoice(Voice(Level(0.5f, 2)));
    EXPECT_EQ(Pull(mixer, 1), (std::vector<float>{1.0f}));
    mixer.SetListenerVolume(0.5f);
    EXPECT_EQ(Pull(mixer, 1), (std::vector<float>{0.75f}));
}

TEST(MixerTest, ClipsAreResampledAndPitched) {
    struct Case {
        int clipRate;
        float pitch;
        int framesHeard;  // at a 1000 Hz output, for a 10-frame clip
    };
    const Case cases[] = {{1000, 1, 10}, {500, 1, 20}, {2000, 1, 5}, {1000, 2, 5}, {1000, 0.5f, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.clipRate) + " Hz at pitch " + std::to_string(c.pitch));
        SoftwareMixer mixer(8, 1000);
        VoiceRequest r = Voice(Level(0.5f, 10, c.clipRate));
        r.pitch = c.pitch;
        mixer.StartVoice(r);
        const std::vector<float> out = Pull(mixer, 40);
        EXPECT_EQ(std::count(out.begin(), out.end(), 0.5f), c.framesHeard);
        EXPECT_EQ(mixer.activeVoices(), 0);
    }
}

TEST(MixerTest, AStereoWavClipKeepsItsChannelsAndInterpolates) {
    // 16-bit stereo at 8000 Hz, two frames: left goes 0 -> 0.5, right stays at -0.5; mixed at 16000 Hz.
    auto le16 = [](std::string& s, int v) {
        s += static_cast<char>(v & 0xff);
        s += static_cast<char>((v >> 8) & 0xff);
    };
    auto le32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    std::string data;
    for (int v : {0, -16384, 16384, -16384}) le16(data, v);
    std::string wav = "RIFF";
    le32(wav, static_cast<uint32_t>(36 + data.size()));
    wav += "WAVEfmt ";
    le32(wav, 16);
    le16(wav, 1);
    le16(wav, 2);
    le32(wav, 8000);
    le32(wav, 32000);
    le16(wav, 4);
    le16(wav, 16);
    wav += "data";
    le32(wav, static_cast<uint32_t>(data.size()));
    wav += data;
    SoftwareMixer mixer(8, 16000);
    mixer.StartVoice(Voice(AudioClip::FromWav(wav, "test.wav")));
    std::vector<float> out(8, 0.0f);
    mixer.Mix(out.data(), 4);
    EXPECT_EQ(out,
              (std::vector<float>{0, -0.5f, 0.25f, -0.5f, 0.5f, -0.5f, 0.5f, -0.5f}));  // half-way frames interpolate
}

TEST(MixerTest, ALoopingVoicePlaysOnUntilStopped) {
    SoftwareMixer mixer(8, 1000);
    std::vector<float> ramp{0.1f, 0.2f, 0.3f};
    VoiceRequest r = Voice(AudioClip::FromSamples("ramp", ramp, 1, 1000));
    r.loop = true;
    const int id = mixer.StartVoice(r);
    const std::vector<float> out = Pull(mixer, 7);
    for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], ramp[i % 3], 1e-6f) << i;
    EXPECT_TRUE(mixer.IsVoiceActive(id));
    mixer.StopVoice(id);
    EXPECT_EQ(Pull(mixer, 2), (std::vector<float>{0, 0}));
}

TEST(MixerTest, WhenVoicesRunOutTheLeastImportantGivesWay) {
    struct Case {
        const char* what;
        int newPriority;
        bool heard;
        int replaced;  // index of the voice that stopped (-1: none)
    };
    // Playing: voice 0 at 128 (oldest), voice 1 at 200, voice 2 at 128.
    const Case cases[] = {
        {"more important than the weakest", 100, true, 1},
        {"as important as the weakest", 200, true, 1},
        {"less important than all", 256, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoftwareMixer mixer(3, 1000);
        const int ids[] = {mixer.StartVoice(Voice(Level(0.1f, 100), 1, 128)),
                           mixer.StartVoice(Voice(Level(0.1f, 100), 1, 200)),
                           mixer.StartVoice(Voice(Level(0.1f, 100), 1, 128))};
        const int id = mixer.StartVoice(Voice(Level(0.1f, 100, 1000, "new"), 1, c.newPriority));
        EXPECT_EQ(mixer.IsVoiceActive(id), c.heard);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(mixer.IsVoiceActive(ids[i]), i != c.replaced) << i;
        EXPECT_EQ(mixer.activeVoices(), 3);
        EXPECT_EQ(mixer.played().back().clip, "new");
        EXPECT_EQ(mixer.played().back().heard, c.heard);
    }
    // Among equals the oldest gives way.
    SoftwareMixer mixer(2, 1000);
    const int first = mixer.StartVoice(Voice(Level(0.1f, 100)));
    const int second = mixer.StartVoice(Voice(Level(0.1f, 100)));
    mixer.StartVoice(Voice(Level(0.1f, 100)));
    EXPECT_FALSE(mixer.IsVoiceActive(first));
    EXPECT_TRUE(mixer.IsVoiceActive(second));
}

TEST(MixerTest, TheRecordKeepsTheLatestStartsOldestFirst) {
    // More starts than the record keeps, with names of every length: the oldest fall out in order,
    // and a short name written over a long one reads whole.
    SoftwareMixer mixer(4, 1000);
    const int starts = 256 + 70;
    for (int i = 0; i < starts; ++i)
        mixer.StartVoice(
            Voice(Level(0.1f, 1, 1000, "clip" + std::string(static_cast<size_t>(i % 60), 'x') + std::to_string(i)), 1,
                  i % 200));
    const std::vector<PlayedSound> played = mixer.played();
    ASSERT_EQ(played.size(), 256u);
    for (size_t k = 0; k < played.size(); ++k) {
        const int i = starts - 256 + static_cast<int>(k);
        EXPECT_EQ(played[k].clip, "clip" + std::string(static_cast<size_t>(i % 60), 'x') + std::to_string(i)) << k;
        EXPECT_EQ(played[k].priority, i % 200) << k;
    }
}

TEST(MixerTest, PausesHoldVoicesWhereTheyAre) {
    SoftwareMixer mixer(8, 1000);
    std::vector<float> ramp{0.1f, 0.2f, 0.3f, 0.4f};
    const int music = mixer.StartVoice(Voice(AudioClip::FromSamples("music", ramp, 1, 1000)));
    VoiceRequest menu = Voice(Level(0.01f, 10, 1000, "click"));
    menu.ignoreListenerPause = true;
    mixer.StartVoice(menu);
    Pull(mixer, 1);
    mixer.SetListenerPause(true);
    std::vector<float> out = Pull(mixer, 2);
    EXPECT_NEAR(out[0], 0.01f, 1e-6f);  // only the sound that ignores the pause
    mixer.SetListenerPause(false);
    out = Pull(mixer, 1);
    EXPECT_NEAR(out[0], 0.21f, 1e-6f);  // the music goes on from its second frame
    mixer.SetVoicePaused(music, true);
    out = Pull(mixer, 1);
    EXPECT_NEAR(out[0], 0.01f, 1e-6f);
    mixer.SetVoicePaused(music, false);
    mixer.SetVoiceVolume(music, 0.5f);
    out = Pull(mixer, 1);
    EXPECT_NEAR(out[0], 0.15f + 0.01f, 1e-6f);
}

class HeadlessAudioTest : public UiFixture {};

TEST_F(HeadlessAudioTest, TheDefaultDeviceIsSilentButRecordsWhatWasPlayed) {
    SetAudioBackend(nullptr);
    auto* mixer = dynamic_cast<SoftwareMixer*>(&AudioBackend());
    ASSERT_NE(mixer, nullptr);
    auto* source = engine.CreateObject("FX_AudioSource")->AddComponent<AudioSource>();
    source->SetPriority(128);
    source->PlayOneShot(Level(0.5f, 500, 1000, "LevelCompleteSFX"));
    source->PlayOneShot(Level(0.5f, 500, 1000, "Coin"), 0.5f);
    ASSERT_EQ(mixer->played().size(), 2u);
    EXPECT_EQ(mixer->played()[0].clip, "LevelCompleteSFX");
    EXPECT_EQ(mixer->played()[1].clip, "Coin");
    EXPECT_FLOAT_EQ(mixer->played()[1].volume, 0.5f);
    EXPECT_EQ(mixer->activeVoices(), 2);  // overlapping
    engine.RunSeconds(1);
    EXPECT_EQ(mixer->activeVoices(), 0);  // the sources stop their voices at the clips' ends
}

}  // namespace
}  // namespace mm::test
