/*
 * Keeps a bounded list of voices and adds them into a stereo buffer on demand. StartVoice admits,
 * replaces or refuses a voice and records the attempt; the setters change a voice found by id, and
 * Mix moves each unpaused voice through its clip and drops the finished ones. Public calls that
 * touch this state hold one mutex, since Mix may run on another thread; Record and Find take no
 * lock and rely on their caller holding it. Calls with an id that is no longer playing have no
 * effect.
 */
#include "platform/audio/SoftwareMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"

namespace mm {
namespace {

constexpr size_t kPlayedKept = 256;
constexpr size_t kClipNameRoom = 48;  // characters kept in each record before its name needs more room

// The clip's sample at a fractional frame, linearly interpolated, as left and right.
void SampleAt(const AudioClip& clip, double position, bool loop, float& left, float& right) {
    const int frames = clip.samples();
    const int channels = clip.channels();
    const auto& data = clip.data();
    // The position must lie in [0, frames), which Mix ensures by its loop condition and by
    // wrapping looped voices.
    const int i0 = static_cast<int>(position);
    int i1 = i0 + 1;
    // After the last frame a looping clip blends towards its first frame, so the seam has no jump;
    // otherwise the last frame is held.
    if (i1 >= frames) i1 = loop ? 0 : i0;
    // Position 2.25 gives i0 = 2 and t = 0.25, so samples 0.4 and 0.8 blend to 0.5.
    const float t = static_cast<float>(position - i0);
    auto at = [&](int frame, int channel) { return data[static_cast<size_t>(frame) * channels + channel]; };
    const float l = at(i0, 0) + (at(i1, 0) - at(i0, 0)) * t;
    if (channels == 1) {
        left = right = l;
        return;
    }
    left = l;
    // Channels after the second are skipped over by the stride and not heard.
    right = at(i0, 1) + (at(i1, 1) - at(i0, 1)) * t;
}

}  // namespace

SoftwareMixer::SoftwareMixer(int voices, int sampleRate)
    : maxVoices_(std::max(voices, 1)), sampleRate_(std::max(sampleRate, 1)) {
    // StartVoice never lets the list exceed maxVoices_, so this one allocation is enough for its
    // whole life.
    voices_.reserve(static_cast<size_t>(maxVoices_));
    // The record is a ring of kept slots whose names are overwritten in place, so recording a start
    // copies no new name once the ring has gone round.
    played_.resize(kPlayedKept);
    for (PlayedSound& p : played_) p.clip.reserve(kClipNameRoom);
}

void SoftwareMixer::Record(const VoiceRequest& request, bool heard) {
    PlayedSound& slot = played_[playedNext_];
    playedNext_ = (playedNext_ + 1) % played_.size();
    if (playedCount_ < played_.size()) ++playedCount_;
    if (request.clip)
        slot.clip.assign(request.clip->name());
    else
        slot.clip.clear();
    slot.volume = request.volume;
    slot.priority = request.priority;
    slot.heard = heard;
}

// The pointer is good only while the lock is held, as erasing or adding voices moves the elements.
SoftwareMixer::Voice* SoftwareMixer::Find(int id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

int SoftwareMixer::StartVoice(const VoiceRequest& request) {
    std::lock_guard lock(mutex_);
    // Ids start at 1, leaving 0 free to mean no voice in AudioSource. An id is handed out even
    // when the sound is not heard, so the caller can go on timing it as usual.
    const int id = ++nextId_;
    if (!request.clip || request.clip->samples() == 0) {
        Record(request, false);
        return id;
    }
    if (static_cast<int>(voices_.size()) >= maxVoices_) {
        // The least important voice: the highest priority number, and of those the oldest.
        auto weakest = std::max_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
            // Less means more worth keeping here. Among priority 128, priority 200 with order 5
            // and priority 200 with order 3, the maximum is the last one.
            if (a.request.priority != b.request.priority) return a.request.priority < b.request.priority;
            return a.order > b.order;
        });
        // The comparison is strict, so equals give way to the newcomer: against a weakest voice of
        // 200, a request of 200 replaces it and one of 201 is refused.
        if (weakest->request.priority < request.priority) {
            Record(request, false);
            return id;  // everything playing matters more: this one is not heard
        }
        voices_.erase(weakest);
    }
    voices_.push_back(Voice{id, request, 0, false, ++started_});
    Record(request, true);
    return id;
}

void SoftwareMixer::StopVoice(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void SoftwareMixer::SetVoicePaused(int id, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->paused = paused;
}

void SoftwareMixer::SetVoiceVolume(int id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->request.volume = Mathf::Clamp01(volume);
}

void SoftwareMixer::SetListenerPause(bool paused) {
    std::lock_guard lock(mutex_);
    listenerPaused_ = paused;
}

void SoftwareMixer::SetListenerVolume(float volume) {
    std::lock_guard lock(mutex_);
    listenerVolume_ = Mathf::Clamp01(volume);
}

void SoftwareMixer::SetVoiceSpatial(int id, const VoiceSpatial& spatial) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->request.spatial = spatial;
}

void SoftwareMixer::SetListener(const std::optional<ListenerPose>& pose) {
    std::lock_guard lock(mutex_);
    listener_ = pose;
}

void SoftwareMixer::Mix(float* out, int frames) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        const VoiceRequest& r = v.request;
        if (v.paused || (listenerPaused_ && !r.ignoreListenerPause)) continue;
        // StartVoice admits no voice with a null or empty clip, so this dereference and the later
        // fmod by length hold.
        const AudioClip& clip = *r.clip;
        const double length = clip.samples();
        // Clip frames per output frame: a 44100 Hz clip at 48000 Hz and pitch 1 moves 0.91875
        // frames. A negative pitch plays forwards at its absolute speed.
        const double step = static_cast<double>(clip.frequency()) / sampleRate_ * std::fabs(r.pitch);
        const float gain = r.volume * listenerVolume_;
        const StereoGain target = SpatialGain(r.spatial, listener_);
        // A new voice begins at its target gains; ramping from the default gains would make it
        // slide into place.
        const StereoGain from = v.mixed ? v.gain : target;
        v.gain = target;
        v.mixed = true;
        for (int f = 0; f < frames && v.position < length; ++f) {
            float l = 0, rr = 0;
            SampleAt(clip, v.position, r.loop, l, rr);
            // Counting from f + 1 makes the last frame land on the target: with 4 frames t is
            // 0.25, 0.5, 0.75, 1. The next call then ramps from exactly there.
            const float t = static_cast<float>(f + 1) / static_cast<float>(frames);
            out[2 * f] += l * gain * (from.left + (target.left - from.left) * t);
            out[2 * f + 1] += rr * gain * (from.right + (target.right - from.right) * t);
            v.position += step;
            // The overshoot is kept so the loop does not drift: in a clip of 100 frames, 100.41875
            // becomes 0.41875.
            if (v.position >= length && r.loop) v.position = std::fmod(v.position, length);
        }
    }
    // Finished voices are removed after the loop, since erasing inside it would upset the
    // iteration.
    std::erase_if(voices_, [](const Voice& v) { return !v.request.loop && v.position >= v.request.clip->samples(); });
    // Clamping waits until the voices are summed, so loud ones can still cancel each other out.
    for (int i = 0; i < 2 * frames; ++i) out[i] = Mathf::Clamp(out[i], -1.0f, 1.0f);
}

int SoftwareMixer::activeVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

bool SoftwareMixer::IsVoiceActive(int id) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
}

std::vector<PlayedSound> SoftwareMixer::played() const {
    std::lock_guard lock(mutex_);
    std::vector<PlayedSound> out;
    out.reserve(playedCount_);
    // The oldest kept slot. After 257 starts the next slot is 1 and the count 256, giving slot 1,
    // as slot 0 was overwritten. Adding the size first keeps the unsigned subtraction from going
    // below zero.
    const size_t first = (playedNext_ + played_.size() - playedCount_) % played_.size();
    for (size_t i = 0; i < playedCount_; ++i) out.push_back(played_[(first + i) % played_.size()]);
    return out;
}

}  // namespace mm
