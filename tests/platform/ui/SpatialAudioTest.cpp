// Positioned sound: loudness by distance (both rolloffs, min and max distance), left-right by the
// listener's facing, the blend with flat sound; the mixer's speakers, and sources and a listener moving
// in a scene.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoftwareMixer.h"
#include "platform/audio/Spatial.h"
#include "tests/platform/ui/UiFixture.h"

namespace mm::test {
namespace {

TEST(SpatialGainTest, DistanceAndFacingSetEachSpeakersGain) {
    using R = AudioRolloffMode;
    const ListenerPose atOrigin{};
    // Turned right a quarter: it faces +X, and its right ear points to -Z.
    const ListenerPose turned{{10, 0, 0}, Quaternion::Euler(0, 90, 0)};
    struct Case {
        const char* what;
        std::optional<ListenerPose> listener;
        Vector3 source;
        float blend, minDistance, maxDistance;
        R rolloff;
        float left, right;
    };
    const float c45 = 0.70710678f;  // the far speaker at half pan: cos 45 degrees
    const Case cases[] = {
        {"ahead at the min distance", atOrigin, {0, 0, 1}, 1, 1, 500, R::Logarithmic, 1, 1},
        {"ahead, four times as far: a quarter", atOrigin, {0, 0, 4}, 1, 1, 500, R::Logarithmic, 0.25f, 0.25f},
        {"on the right: the left speaker is silent", atOrigin, {4, 0, 0}, 1, 1, 500, R::Logarithmic, 0, 0.25f},
        {"on the left", atOrigin, {-2, 0, 0}, 1, 1, 500, R::Logarithmic, 0.5f, 0},
        {"behind: centred", atOrigin, {0, 0, -8}, 1, 1, 500, R::Logarithmic, 0.125f, 0.125f},
        {"above: centred", atOrigin, {0, 3, 0}, 1, 1, 500, R::Logarithmic, 1 / 3.0f, 1 / 3.0f},
        {"within the min distance: full", atOrigin, {0, 0, 3}, 1, 5, 500, R::Logarithmic, 1, 1},
        {"logarithmic stops fading at the max distance", atOrigin, {0, 0, 100}, 1, 1, 10, R::Logarithmic, 0.1f, 0.1f},
        {"linear half way", atOrigin, {0, 0, 6}, 1, 1, 11, R::Linear, 0.5f, 0.5f},
        {"linear is silent past the max distance", atOrigin, {0, 0, 20}, 1, 1, 11, R::Linear, 0, 0},
        {"a max below the min counts as the min", atOrigin, {0, 0, 8}, 1, 2, 1, R::Linear, 1, 1},
        {"half blended: half the fading, half the pan",
         atOrigin,
         {4, 0, 0},
         0.5f,
         1,
         500,
         R::Logarithmic,
         0.625f * c45,
         0.625f},
        {"flat: no fading, no pan", atOrigin, {100, 0, 0}, 0, 1, 500, R::Logarithmic, 1, 1},
        {"at the listener: full and centred", atOrigin, {0, 0, 0}, 1, 1, 500, R::Logarithmic, 1, 1},
        {"turned: ahead is +X", turned, {14, 0, 0}, 1, 1, 500, R::Logarithmic, 0.25f, 0.25f},
        {"turned: -Z is on the right", turned, {10, 0, -2}, 1, 1, 500, R::Logarithmic, 0, 0.5f},
        {"turned: +Z is on the left", turned, {10, 0, 2}, 1, 2, 500, R::Linear, 1, 0},
        {"no listener: heard flat", std::nullopt, {4, 0, 0}, 1, 1, 500, R::Logarithmic, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const VoiceSpatial voice{c.blend, c.source, c.minDistance, c.maxDistance, c.rolloff};
        const StereoGain g = SpatialGain(voice, c.listener);
        EXPECT_NEAR(g.left, c.left, 1e-4f);
        EXPECT_NEAR(g.right, c.right, 1e-4f);
    }
}

// A looping mono clip at full level.
std::shared_ptr<AudioClip> Hum() {
    return AudioClip::FromSamples("hum", std::vector<float>(1000, 1.0f), 1, 1000);
}

// Mixes n frames as left, right pairs.
std::vector<std::pair<float, float>> Speakers(SoftwareMixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
    mixer.Mix(out.data(), frames);
    std::vector<std::pair<float, float>> lr;
    for (int i = 0; i < frames; ++i) lr.emplace_back(out[2 * i], out[2 * i + 1]);
    return lr;
}

TEST(SpatialMixTest, TheMixerPansVoicesAndGlidesWhenTheyMove) {
    SoftwareMixer mixer(8, 1000);
    VoiceRequest r;
    r.clip = Hum();
    r.loop = true;
    r.volume = 0.8f;
    r.spatial = {1, {2, 0, 0}, 1, 500, AudioRolloffMode::Logarithmic};
    const int id = mixer.StartVoice(r);
    EXPECT_EQ(Speakers(mixer, 1).at(0), std::make_pair(0.8f, 0.8f)) << "no listener yet: flat";

    mixer.SetListener(ListenerPose{});
    // Half as loud at 2 m, on the right. The change from flat glides over the call's frames.
    const auto glide = Speakers(mixer, 4);
    EXPECT_NEAR(glide[0].first, 0.8f * 0.75f, 1e-5f);
    EXPECT_NEAR(glide[1].second, 0.8f * 0.75f, 1e-5f);
    EXPECT_NEAR(glide[3].first, 0, 1e-5f);
    EXPECT_NEAR(glide[3].second, 0.4f, 1e-5f);
    const auto still = Speakers(mixer, 2);
    EXPECT_NEAR(still[1].first, 0, 1e-5f);
    EXPECT_NEAR(still[1].second, 0.4f, 1e-5f);

    mixer.SetVoiceSpatial(id, {1, {-2, 0, 0}, 1, 500, AudioRolloffMode::Logarithmic});
    const auto across = Speakers(mixer, 4);  // right to left in four frames, never louder
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(across[i].first, 0.1f * static_cast<float>(i + 1), 1e-5f);
        EXPECT_NEAR(across[i].second, 0.4f - 0.1f * static_cast<float>(i + 1), 1e-5f);
    }
    mixer.SetListener(std::nullopt);
    Speakers(mixer, 4);
    EXPECT_EQ(Speakers(mixer, 1).at(0), std::make_pair(0.8f, 0.8f)) << "the listener is gone: flat again";
}

class SpatialSceneTest : public UiFixture {
protected:
    SpatialSceneTest() {
        auto backend = std::make_unique<SoftwareMixer>(8, 1000);
        mixer = backend.get();
        SetAudioBackend(std::move(backend));
        ears = engine.CreateObject("Camera")->AddComponent<AudioListener>();
        source = engine.CreateObject("Robot")->AddComponent<AudioSource>();
        source->clip = Hum();
        source->loop = true;
        source->SetSpatialBlend(1);
        source->Play();
    }
    // The speakers once the mixer has caught up with this frame's placement.
    std::pair<float, float> Heard() {
        engine.RunFrames(1);
        Speakers(*mixer, 8);
        return Speakers(*mixer, 1).at(0);
    }
    SoftwareMixer* mixer;
    AudioListener* ears;
    AudioSource* source;
};

TEST_F(SpatialSceneTest, SourcesAreHeardFromTheListenersPlaceAndFacing) {
    source->transform()->SetPosition({0, 0, 4});
    EXPECT_EQ(AudioListener::current(), ears);
    auto [left, right] = Heard();
    EXPECT_NEAR(left, 0.25f, 1e-5f);
    EXPECT_NEAR(right, 0.25f, 1e-5f);

    source->transform()->SetPosition({2, 0, 0});  // the robot walks round to the right
    std::tie(left, right) = Heard();
    EXPECT_NEAR(left, 0, 1e-5f);
    EXPECT_NEAR(right, 0.5f, 1e-5f);

    ears->transform()->SetEulerAngles({0, 180, 0});  // the player turns round: now it is on the left
    std::tie(left, right) = Heard();
    EXPECT_NEAR(left, 0.5f, 1e-5f);
    EXPECT_NEAR(right, 0, 1e-5f);

    source->rolloffMode = AudioRolloffMode::Linear;  // fields changed while playing reach the mixer
    source->minDistance = 1;
    source->maxDistance = 5;
    std::tie(left, right) = Heard();
    EXPECT_NEAR(left, 0.75f, 1e-5f);

    ears->SetEnabled(false);
    std::tie(left, right) = Heard();
    EXPECT_EQ(AudioListener::current(), nullptr);
    EXPECT_EQ(std::make_pair(left, right), std::make_pair(1.0f, 1.0f)) << "no listener: heard flat";
}

}  // namespace
}  // namespace mm::test
