#pragma once
// Positioned sound: how loud a source is at the listener's distance and how it splits between the left
// and right speakers by where it lies from the listener's facing. Pure functions; the mixer applies them.
#include <optional>

#include "platform/core/Math.h"

namespace mm {

/// How a positioned sound fades with distance.
enum class AudioRolloffMode {
    Logarithmic,  ///< minDistance / distance, like real sound; it stops fading at maxDistance
    Linear,       ///< straight down from full at minDistance to silence at maxDistance
};

/// Where a voice sounds from and how distance softens it.
struct VoiceSpatial {
    float spatialBlend = 0;   ///< 0 flat 2D (no distance, no panning) .. 1 fully positioned
    Vector3 position;         ///< world space
    float minDistance = 1;    ///< full loudness up to this distance, metres
    float maxDistance = 500;  ///< the fading ends here, metres
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;  ///< the fading curve
    /// Exact equality.
    bool operator==(const VoiceSpatial&) const = default;
};

/// The ears: where the listener is and which way it faces (its +X is the right ear).
struct ListenerPose {
    Vector3 position;                              ///< world space
    Quaternion rotation = Quaternion::identity();  ///< world space
};

/// Gain of each speaker.
struct StereoGain {
    float left = 1;   ///< left speaker
    float right = 1;  ///< right speaker
};

/// Loudness 0..1 of a fully positioned source at this distance. Distances below minDistance are full; a
/// maxDistance below minDistance counts as minDistance.
float DistanceAttenuation(float distance, float minDistance, float maxDistance, AudioRolloffMode mode);

/// Left-right position -1 (left) .. 1 (right) of a point as the listener hears it: the sideways part of
/// the direction to it in the listener's frame. 0 straight ahead, behind, above, or at the listener.
float StereoPan(Vector3 position, const ListenerPose& listener);

/// The speaker gains of a voice: distance attenuation and panning, each blended from none (2D) to full
/// by spatialBlend. Panning keeps the nearer speaker at the attenuated level and lowers the other one
/// (cos of pan × 90 degrees), so a centred sound is as loud as a 2D one. No listener: the voice is
/// heard as 2D, gains 1.
StereoGain SpatialGain(const VoiceSpatial& voice, const std::optional<ListenerPose>& listener);

}  // namespace mm
