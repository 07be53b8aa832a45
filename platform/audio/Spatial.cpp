/*
 * Computes speaker gains from geometry alone: SpatialGain gets a level from DistanceAttenuation
 * and a direction from StereoPan, then weakens both by the spatial blend.
 */
#include "platform/audio/Spatial.h"

#include <algorithm>
#include <cmath>

namespace mm {

float DistanceAttenuation(float distance, float minDistance, float maxDistance, AudioRolloffMode mode) {
    // Logarithmic needs some distance of full loudness (a centimetre at least) to fall from.
    const float near = std::max(minDistance, mode == AudioRolloffMode::Logarithmic ? 0.01f : 0.0f);
    // Keeps far at or above near, as std::clamp requires.
    const float far = std::max(maxDistance, near);
    const float d = std::clamp(distance, near, far);
    // With near 1 and far 5, distance 3 gives 0.5; equal limits would divide by zero, hence the
    // test.
    if (mode == AudioRolloffMode::Linear) return far > near ? 1 - (d - near) / (far - near) : 1;
    // Logarithmic: halves each time the distance doubles past minDistance.
    return std::min(1.0f, near / d);
}

float StereoPan(Vector3 position, const ListenerPose& listener) {
    const Vector3 local = Quaternion::Inverse(listener.rotation) * (position - listener.position);
    const float length = local.magnitude();
    return length > 1e-5f ? std::clamp(local.x / length, -1.0f, 1.0f) : 0.0f;
}

StereoGain SpatialGain(const VoiceSpatial& voice, const std::optional<ListenerPose>& listener) {
    const float blend = Mathf::Clamp01(voice.spatialBlend);
    if (blend <= 0 || !listener) return {};
    const float distance = (voice.position - listener->position).magnitude();
    const float attenuation = DistanceAttenuation(distance, voice.minDistance, voice.maxDistance, voice.rolloffMode);
    // An attenuation of 0.2 at blend 0.5 gives 0.6.
    const float level = 1 + (attenuation - 1) * blend;
    const float pan = StereoPan(voice.position, *listener) * blend;
    // A pan of 0.5 leaves the farther speaker about 0.71 of the level. At full pan rounding can
    // make the cosine slightly negative, which would flip the signal, so it is floored at 0.
    const float far = std::max(0.0f, std::cos(std::fabs(pan) * Mathf::PI * 0.5f));  // the speaker away from it
    return pan >= 0 ? StereoGain{level * far, level} : StereoGain{level, level * far};
}

}  // namespace mm
