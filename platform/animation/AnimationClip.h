#pragma once
// AnimationClip: a key-framed motion asset. Local position and rotation curves for child transforms by
// path, a root motion curve (displacement per second and turn per second), and events that call a named
// operation on the animated object. Loaded from JSON under content:
//
//   { "name": "Walk", "length": 1.0, "loop": true,
//     "curves": [ { "path": "Body/LeftArm",
//                   "position": [ { "time": 0, "value": [0, 1, 0] } ],
//                   "rotation": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [30, 0, 0] } ] } ],
//     "rootMotion": { "velocity": [ { "time": 0, "value": [0, 0, 1.5] } ],
//                     "turn": [ { "time": 0, "value": 0 } ] },
//     "events": [ { "time": 0.25, "function": "LeftFoot" }, { "time": 0.75, "function": "RightFoot", "arg": 1 } ] }
//
// "name" defaults to the file name without folder and extensions; the name is what clip-override tables
// match. Rotation values are Euler degrees [x, y, z] or a quaternion [x, y, z, w].
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace mm {

/// A value of a curve at a time (seconds from the start of the clip).
template <class V>
struct Keyframe {
    float time = 0;  ///< seconds
    V value{};       ///< the value at that time
};

/// The local pose curves of one child transform.
struct TransformCurve {
    std::string path;                            ///< child path from the animated object ("Body/LeftArm")
    std::vector<Keyframe<Vector3>> position;     ///< local position keys; empty when the position is not animated
    std::vector<Keyframe<Quaternion>> rotation;  ///< local rotation keys; empty when the rotation is not animated
};

/// A named operation called on the animated object when playback passes a time.
struct AnimationEvent {
    float time = 0;            ///< seconds from the start of the clip
    std::string functionName;  ///< operation called through the object's named messages
    Arg arg;                   ///< its argument (none, float, int, bool or string)
};

/// Key-framed motion; immutable once loaded and shared by every state machine that plays it.
class AnimationClip {
public:
    /// Loads a clip file under content; ContentError naming the file and JSON path on any fault.
    static std::shared_ptr<AnimationClip> LoadAsset(const std::string& path);
    /// Reads a clip from parsed JSON; `file` names it in errors, `defaultName` is used without "name".
    static std::shared_ptr<AnimationClip> FromJson(const Json& j, const std::string& file, std::string defaultName);

    std::string name;                             ///< what clip-override tables match
    float length = 1;                             ///< seconds (> 0)
    bool loop = false;                            ///< starts again at the end; otherwise holds the last pose
    std::vector<TransformCurve> curves;           ///< child pose curves
    std::vector<Keyframe<Vector3>> rootVelocity;  ///< root displacement per second, in the object's own axes
    std::vector<Keyframe<float>> rootTurn;        ///< root turn about the up axis, degrees per second
    std::vector<AnimationEvent> events;           ///< sorted by time

    /// Clip time (0..length) of a time since the state was entered: wrapped when looping, else clamped.
    float ClipTime(float stateTime) const;
    /// Root displacement per second at a clip time.
    Vector3 RootVelocity(float clipTime) const;
    /// Root turn in degrees per second at a clip time.
    float RootTurn(float clipTime) const;
};

/// Rotation a..b at t along the shorter way, by normalised linear interpolation (close to spherical for the
/// small steps between keys and blends, and much cheaper).
Quaternion BlendRotation(const Quaternion& a, const Quaternion& b, float t);
/// The quaternion scaled to unit length (identity for a zero one).
Quaternion UnitQuaternion(const Quaternion& q);

/// A curve's value at a time: linear between keys (normalised linear for rotations), flat outside them.
Vector3 SampleCurve(const std::vector<Keyframe<Vector3>>& keys, float t);
Quaternion SampleCurve(const std::vector<Keyframe<Quaternion>>& keys, float t);
float SampleCurve(const std::vector<Keyframe<float>>& keys, float t);

}  // namespace mm
