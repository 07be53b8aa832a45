// Audio sources: how long they play, the global pause, one-shots, and what the mixer is told.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "tests/platform/ui/UiFixture.h"

namespace mm::test {
namespace {

/// Remembers the voices it was asked for.
class RecordingBackend : public AudioMixerBackend {
public:
    struct Voice {
        VoiceRequest request;
        bool stopped = false;
        bool paused = false;
    };
    std::vector<Voice> voices;  // index = id - 1
    bool listenerPaused = false;
    // Ids start at 1, as the size after the push: the first voice gets id 1 and sits at index 0.
    // Voices are never removed, so an id stays valid and a test can still inspect a voice after it
    // has stopped.
    int StartVoice(const VoiceRequest& r) override {
        voices.push_back({r});
        return static_cast<int>(voices.size());
    }
    // at() throws for an id that was never handed out, so a stray call to the mixer fails the test
    // instead of passing unnoticed.
    void StopVoice(int id) override { voices.at(id - 1).stopped = true; }
    void SetVoicePaused(int id, bool p) override { voices.at(id - 1).paused = p; }
    // Overwrites the volume of the original request, so tests read the latest volume there, not
    // the one the voice started with.
    void SetVoiceVolume(int id, float v) override { voices.at(id - 1).request.volume = v; }
    void SetListenerPause(bool p) override { listenerPaused = p; }
    void SetListenerVolume(float) override {}
};

class AudioSourceTest : public UiFixture {
protected:
    AudioSourceTest() {
        auto backend = std::make_unique<RecordingBackend>();
        // The pointer is taken before the move, because ownership then passes to the audio system.
        // It is valid as long as no other backend is set.
        mixer_ = backend.get();
        SetAudioBackend(std::move(backend));
    }
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip) {
        auto* s = engine.CreateObject("Speaker")->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
    RecordingBackend* mixer_;
};

TEST_F(AudioSourceTest, ANonLoopingClipStopsPlayingAfterItsLength) {
    AudioSource* source = MakeSource(AudioClip::Tone(440, 0.5f, 1));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // 0.4 s is short of the 0.5 s clip, and 0.2 s more takes it past the end.
    engine.RunSeconds(0.4);
    EXPECT_TRUE(source->isPlaying());
    engine.RunSeconds(0.2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(mixer_->voices.at(0).stopped);

    source->loop = true;
    source->Play();
    // Four times the clip's length: the position has to wrap to stay below 0.5.
    engine.RunSeconds(2);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.5f);
}

TEST_F(AudioSourceTest, TheGlobalPauseHoldsSourcesUnlessTheyIgnoreIt) {
    AudioSource* music = MakeSource(AudioClip::Tone(440, 0.5f, 1));
    AudioSource* menu = MakeSource(AudioClip::Tone(880, 0.5f, 1));
    menu->ignoreListenerPause = true;
    music->Play();
    menu->Play();
    engine.RunSeconds(0.25);
    // Half of the clip has been played; the position must be the same after the pause, however
    // long that lasts.
    const float heldAt = music->time();

    AudioListener::SetPause(true);
    EXPECT_TRUE(mixer_->listenerPaused);
    engine.RunSeconds(5);
    EXPECT_TRUE(music->isPlaying());  // held, not over
    EXPECT_FLOAT_EQ(music->time(), heldAt);
    EXPECT_FALSE(menu->isPlaying());  // played on to its end

    AudioListener::SetPause(false);
    // 0.25 s before the pause plus 0.2 s makes 0.45 s, still inside the clip. The next 0.1 s
    // passes 0.5, so the five paused seconds were not counted.
    engine.RunSeconds(0.2);
    EXPECT_TRUE(music->isPlaying());
    engine.RunSeconds(0.1);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioSourceTest, PauseStopsCountingAndPlayingUntilUnPause) {
    AudioSource* source = MakeSource(AudioClip::Tone(440, 0.5f, 1));
    source->Play();
    engine.RunSeconds(0.25);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(mixer_->voices.at(0).paused);
    // Longer than the whole clip, so a source that kept counting while paused would be over by
    // now.
    engine.RunSeconds(3);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    engine.RunSeconds(0.2);
    EXPECT_TRUE(source->isPlaying());
    engine.RunSeconds(0.1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOneShotLayersOverTheClipWithoutReplacingIt) {
    auto music = AudioClip::Tone(220, 10, 1);
    auto click = AudioClip::Tone(1000, 0.1f, 1);
    AudioSource* source = MakeSource(music);
    source->SetVolume(0.5f);
    source->Play();
    source->PlayOneShot(click, 0.5f);
    EXPECT_EQ(source->clip, music);
    ASSERT_EQ(mixer_->voices.size(), 2u);
    EXPECT_EQ(mixer_->voices[1].request.clip, click);
    // The source's volume times the one-shot's own scale: 0.5 * 0.5.
    EXPECT_FLOAT_EQ(mixer_->voices[1].request.volume, 0.25f);
    // Well past the click's 0.1 s but early in the 10 s of music, so the two voices must end
    // independently.
    engine.RunSeconds(0.5);
    EXPECT_TRUE(mixer_->voices[1].stopped);  // the click is over, the music plays on
    EXPECT_FALSE(mixer_->voices[0].stopped);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(mixer_->voices[0].stopped);

    // A one-shot alone counts as playing while it lasts.
    source->PlayOneShot(click);
    EXPECT_TRUE(source->isPlaying());
    engine.RunSeconds(0.2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithEveryEnableAndDisablingStops) {
    GameObject* go = engine.CreateObject("Music");
    // Switched off first so that the clip is in place before the source is enabled; activating the
    // object then starts it without a call to Play.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = AudioClip::Tone(440, 3, 1);
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();  // a disabled source does not play
    EXPECT_FALSE(source->isPlaying());
    // Without this, enabling the source again would start it, as activating the object did above.
    source->playOnAwake = false;
    source->SetEnabled(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, RangedSettingsAreClampedAndMuteSilencesTheVoice) {
    AudioSource* source = MakeSource(AudioClip::Tone(440, 3, 1));
    source->SetVolume(4);
    source->SetPriority(-5);
    EXPECT_EQ(source->volume(), 1.0f);
    EXPECT_EQ(source->priority(), 0);
    // Sets the field the way loaded data does, through the type's registered reader, which must
    // clamp like the setter: 900 becomes 256.
    Types().Find("AudioSource")->FindField("priority")->read(source, Json(900), ReadContext{});
    EXPECT_EQ(source->priority(), 256);
    source->Play();
    EXPECT_EQ(mixer_->voices.back().request.priority, 256);
    source->mute = true;
    // mute is a plain field, so setting it tells the mixer nothing; the new volume is passed on
    // when a frame runs.
    engine.RunFrames(1);
    EXPECT_EQ(mixer_->voices.back().request.volume, 0.0f);
    // Muting lowers the voice to 0 but does not stop it, so the source still counts as playing.
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace mm::test
