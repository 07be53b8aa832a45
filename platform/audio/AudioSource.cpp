/*
 * Turns play, pause and stop calls into backend voices while timing each voice itself, so the end
 * of a sound is decided here from elapsed time and clip length, without asking the backend. Play
 * and PlayOneShot start voices stamped with the clock, Update passes on volume changes and then
 * moves the voices' times forward, and LateUpdate passes on placement. The last volume and
 * placement sent are remembered, so an unchanged source makes no such backend calls. Disabling the
 * source stops its voices and clears the paused state.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixerBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace mm {
namespace {
double Now() {
    return Engine::Current().clock().unscaledTime;
}
}  // namespace

bool AudioSource::CanPlay() const {
    return enabled() && gameObject()->activeInHierarchy();
}

VoiceSpatial AudioSource::Spatial() const {
    return {spatialBlend(), transform()->position(), minDistance, maxDistance, rolloffMode};
}

// The clamp comes before the group volume, so a boosted scale cannot outweigh the player's
// setting: volume 0.8 at scale 1.5 gives 1.2, clamped to 1, and a group volume of 0.5 then gives
// 0.5, not 0.6.
float AudioSource::VoiceVolume(float scale) const {
    if (mute) return 0.0f;
    const float group = music ? AudioListener::musicVolume() : AudioListener::effectsVolume();
    return Mathf::Clamp01(volume() * scale) * group;
}

void AudioSource::Play() {
    if (!clip || !CanPlay()) return;
    // Id 0 means no voice. The old voice must be stopped before main_ is overwritten, because its
    // id is lost after that and it would play on.
    if (main_.id) AudioBackend().StopVoice(main_.id);
    sentSpatial_ = Spatial();
    VoiceRequest request{clip, VoiceVolume(1), pitch, loop, priority(), sentSpatial_, ignoreListenerPause};
    main_ = Voice{AudioBackend().StartVoice(request), clip->length(), 0, Now(), 1};
    playing_ = true;
    paused_ = false;
    sentVolume_ = VoiceVolume(1);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot || !CanPlay()) return;
    sentSpatial_ = Spatial();
    if (main_.id) AudioBackend().SetVoiceSpatial(main_.id, sentSpatial_);
    VoiceRequest request{oneShot,      VoiceVolume(volumeScale), pitch, false, priority(),
                         sentSpatial_, ignoreListenerPause};
    oneShots_.push_back(Voice{AudioBackend().StartVoice(request), oneShot->length(), 0, Now(), volumeScale});
}

void AudioSource::StopVoices() {
    if (main_.id) AudioBackend().StopVoice(main_.id);
    for (const Voice& v : oneShots_) AudioBackend().StopVoice(v.id);
    main_ = Voice{};
    oneShots_.clear();
}

void AudioSource::Stop() {
    StopVoices();
    playing_ = false;
    paused_ = false;
}

void AudioSource::Pause() {
    // With nothing playing the paused state is not set, so a Pause on an idle source does not hold
    // back a later one-shot.
    if (paused_ || (!playing_ && oneShots_.empty())) return;
    paused_ = true;
    if (main_.id) AudioBackend().SetVoicePaused(main_.id, true);
    for (const Voice& v : oneShots_) AudioBackend().SetVoicePaused(v.id, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (main_.id) AudioBackend().SetVoicePaused(main_.id, false);
    for (const Voice& v : oneShots_) AudioBackend().SetVoicePaused(v.id, false);
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || !oneShots_.empty());
}

bool AudioSource::Advance(Voice& v, float dt, double now, bool looping) const {
    if (v.startedAt == now) return true;  // started during this frame: its time begins next frame
    v.time += dt;
    // The small tolerance ends a voice whose summed float time falls just short of the length,
    // instead of one frame late.
    if (v.time + 1e-6f < v.length) return true;
    // Keeps the overshoot so loops stay in time: length 2, time 1.99 and dt 0.03 give 2.02, which
    // wraps to 0.02. A zero length is excluded because fmod by zero yields NaN; such a voice ends
    // even when looping.
    if (looping && v.length > 0) {
        v.time = std::fmod(v.time, v.length);
        return true;
    }
    return false;
}

void AudioSource::Update() {
    // Volume is polled because mute, the music flag and the listener's volumes can change without
    // a call to this source. It comes before the pause check, so held voices are updated too.
    if (sentVolume_ != VoiceVolume(1)) {
        sentVolume_ = VoiceVolume(1);
        if (main_.id) AudioBackend().SetVoiceVolume(main_.id, sentVolume_);
        for (const Voice& v : oneShots_) AudioBackend().SetVoiceVolume(v.id, VoiceVolume(v.scale));
    }
    if (paused_ || (AudioListener::pause() && !ignoreListenerPause)) return;  // held where it is
    // The clip's time runs at the playback speed: half a second at pitch 2 uses up one second of
    // clip, and pitch 0 makes no progress.
    const float dt = Time::unscaledDeltaTime() * std::fabs(pitch);
    const double now = Now();
    if (playing_ && !Advance(main_, dt, now, loop)) {
        AudioBackend().StopVoice(main_.id);
        main_ = Voice{};
        playing_ = false;
    }
    std::erase_if(oneShots_, [&](Voice& v) {
        if (Advance(v, dt, now, false)) return false;
        AudioBackend().StopVoice(v.id);
        return true;
    });
}

void AudioSource::LateUpdate() {
    const VoiceSpatial now = Spatial();
    if (now == sentSpatial_) return;
    sentSpatial_ = now;
    if (main_.id) AudioBackend().SetVoiceSpatial(main_.id, now);
    for (const Voice& v : oneShots_) AudioBackend().SetVoiceSpatial(v.id, now);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Describe(TypeInfo<AudioSource>& t) {
    // Volume, priority and spatialBlend are bound to the raw fields, not the clamping setters; the
    // getters clamp again, so a stored volume of 3 still reads as 1.
    t.Field("clip", &AudioSource::clip)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume_)
        .Field("pitch", &AudioSource::pitch)
        .Field("priority", &AudioSource::priority_)
        .Field("mute", &AudioSource::mute)
        .Field("spatialBlend", &AudioSource::spatialBlend_)
        .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .Field("music", &AudioSource::music)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("rolloffMode", &AudioSource::rolloffMode)
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop)
        .Op("Pause", &AudioSource::Pause)
        .Op("UnPause", &AudioSource::UnPause);
}

}  // namespace mm
