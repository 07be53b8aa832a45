/*
 * Reads key-framed clips from JSON and samples their curves. LoadAsset derives a default name from
 * the path and hands the parsed content to FromJson, which checks everything as it reads, so that
 * sampling can rely on sorted keys within the clip. At playback, ClipTime first maps the time
 * spent in a state into the clip, and the result is what RootVelocity, RootTurn and the
 * SampleCurve overloads expect. Those overloads share one template and differ only in how they
 * blend two neighbouring keys.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/ContentRead.h"
#include "platform/core/Content.h"

namespace mm {
namespace {

/// Index of the last key at or before t (keys sorted, at least two).
template <class V>
size_t KeyBefore(const std::vector<Keyframe<V>>& keys, float t) {
    // Stopping at the second to last key keeps i + 1 valid for the caller. With keys at 0, 0.5 and
    // 1, a t of 0.7 gives i = 1. Among keys with equal times the scan moves on to the last one.
    size_t i = 0;
    while (i + 2 < keys.size() && keys[i + 1].time <= t) ++i;
    return i;
}

template <class V, class Blend>
V Sample(const std::vector<Keyframe<V>>& keys, float t, Blend blend) {
    // An empty curve yields the value type's default, so a clip without root motion keys gives a
    // root turn of 0.
    if (keys.empty()) return V{};
    // This test and the next hold the end values outside the keys. Past both, t lies strictly
    // between the first and last key, so there are at least two keys, as KeyBefore requires.
    if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    const size_t i = KeyBefore(keys, t);
    const Keyframe<V>& a = keys[i];
    const Keyframe<V>& b = keys[i + 1];
    const float span = b.time - a.time;
    // For keys 0 at 0 s and 30 at 0.5 s, t = 0.25 gives the fraction 0.5 and a value of 15. The
    // fallback of 1 takes the later key instead of dividing by a zero span.
    return blend(a.value, b.value, span > 0 ? (t - a.time) / span : 1.0f);
}

// The clip's length must already be read and checked, because every key time is tested against it.
template <class V>
std::vector<Keyframe<V>> ReadKeys(const Json& j, const ReadContext& ctx, float length) {
    ExpectArray(j, ctx, "a list of keys {time, value}");
    std::vector<Keyframe<V>> keys(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const ReadContext at = ctx.Child(i);
        ExpectObject(j[i], at, "a key", {"time", "value"});
        Require(j[i], at, "time");
        Require(j[i], at, "value");
        FieldCodec<float>::Read(keys[i].time, j[i]["time"], at.Child("time"));
        FieldCodec<V>::Read(keys[i].value, j[i]["value"], at.Child("value"));
        // Written as a negated range test so that a NaN time fails too.
        if (!(keys[i].time >= 0 && keys[i].time <= length))
            at.Child("time").Fail("a key's time must lie within the clip (0.." + std::to_string(length) + ")");
        // Equal times are accepted: two keys at the same time make the curve jump from one value
        // to the other without a blend.
        if (i > 0 && keys[i].time < keys[i - 1].time) at.Child("time").Fail("keys must be in time order");
    }
    return keys;
}

Arg ReadEventArg(const Json& j, const ReadContext& ctx) {
    if (j.is_null()) return {};
    if (j.is_boolean()) return j.get<bool>();
    // Integers must be tested before numbers in general, since is_number is true for both: 1
    // arrives as an int, 1.5 as a float.
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    ctx.Fail("an event argument is a number, a boolean or a string, found " + mm::detail::JsonTypeName(j));
}

}  // namespace

Quaternion UnitQuaternion(const Quaternion& q) {
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // n is the squared length, so this catches quaternions shorter than about 1e-6, where the
    // division below would blow up or magnify rounding noise.
    if (n < 1e-12f) return Quaternion::identity();
    const float k = 1.0f / std::sqrt(n);
    return {q.x * k, q.y * k, q.z * k, q.w * k};
}

Quaternion BlendRotation(const Quaternion& a, const Quaternion& b, float t) {
    // q and -q are the same rotation, and a negative dot product means b is given on the far side.
    // Negating its weight takes the shorter way: at t = 0.25 the weights become 0.75 and -0.25.
    // The sum is no longer of unit length, hence the normalising.
    const float s = Quaternion::Dot(a, b) < 0 ? -t : t;
    const float r = 1 - t;
    return UnitQuaternion({a.x * r + b.x * s, a.y * r + b.y * s, a.z * r + b.z * s, a.w * r + b.w * s});
}

Vector3 SampleCurve(const std::vector<Keyframe<Vector3>>& keys, float t) {
    return Sample(keys, t, [](Vector3 a, Vector3 b, float f) { return Vector3::LerpUnclamped(a, b, f); });
}

Quaternion SampleCurve(const std::vector<Keyframe<Quaternion>>& keys, float t) {
    return Sample(keys, t, [](const Quaternion& a, const Quaternion& b, float f) { return BlendRotation(a, b, f); });
}

float SampleCurve(const std::vector<Keyframe<float>>& keys, float t) {
    return Sample(keys, t, [](float a, float b, float f) { return Mathf::LerpUnclamped(a, b, f); });
}

float AnimationClip::ClipTime(float stateTime) const {
    // Guards Repeat against a zero length, which a clip built in code rather than read by FromJson
    // could have.
    if (length <= 0) return 0;
    // For a length of 2 s, a state time of 5 s becomes 1 s when looping and 2 s, the held last
    // pose, when not.
    return loop ? Mathf::Repeat(stateTime, length) : Mathf::Clamp(stateTime, 0.0f, length);
}

Vector3 AnimationClip::RootVelocity(float clipTime) const {
    return SampleCurve(rootVelocity, clipTime);
}

float AnimationClip::RootTurn(float clipTime) const {
    return SampleCurve(rootTurn, clipTime);
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, const std::string& file,
                                                       std::string defaultName) {
    const ReadContext ctx = FileContext(file);
    ExpectObject(j, ctx, "an animation clip", {"name", "length", "loop", "curves", "rootMotion", "events"});
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(defaultName);
    ReadOptional(j, ctx, "name", clip->name);
    if (clip->name.empty()) ctx.Child("name").Fail("a clip needs a name");
    Require(j, ctx, "length");
    FieldCodec<float>::Read(clip->length, j["length"], ctx.Child("length"));
    // Checked before any curve or event is read, since their times are validated against this
    // length.
    if (!(clip->length > 0 && clip->length <= 3600))
        ctx.Child("length").Fail("the length must be more than 0 and at most 3600 seconds");
    ReadOptional(j, ctx, "loop", clip->loop);

    if (auto it = j.find("curves"); it != j.end()) {
        const ReadContext at = ctx.Child("curves");
        ExpectArray(*it, at, "a list of curves");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& c = (*it)[i];
            const ReadContext here = at.Child(i);
            ExpectObject(c, here, "a curve", {"path", "position", "rotation"});
            Require(c, here, "path");
            TransformCurve curve;
            FieldCodec<std::string>::Read(curve.path, c["path"], here.Child("path"));
            if (curve.path.empty()) here.Child("path").Fail("a curve needs the path of a child transform");
            if (c.contains("position"))
                curve.position = ReadKeys<Vector3>(c["position"], here.Child("position"), clip->length);
            if (c.contains("rotation"))
                curve.rotation = ReadKeys<Quaternion>(c["rotation"], here.Child("rotation"), clip->length);
            // Each path may appear once, so no two curves of a clip compete for the same child.
            // The error names the index of the earlier curve.
            for (size_t k = 0; k < clip->curves.size(); ++k)
                if (clip->curves[k].path == curve.path)
                    here.Child("path").Fail("the path \"" + curve.path + "\" already has a curve at /curves/" +
                                            std::to_string(k));
            clip->curves.push_back(std::move(curve));
        }
    }
    if (auto it = j.find("rootMotion"); it != j.end()) {
        const ReadContext at = ctx.Child("rootMotion");
        ExpectObject(*it, at, "root motion", {"velocity", "turn"});
        if (it->contains("velocity"))
            clip->rootVelocity = ReadKeys<Vector3>((*it)["velocity"], at.Child("velocity"), clip->length);
        if (it->contains("turn")) clip->rootTurn = ReadKeys<float>((*it)["turn"], at.Child("turn"), clip->length);
    }
    if (auto it = j.find("events"); it != j.end()) {
        const ReadContext at = ctx.Child("events");
        ExpectArray(*it, at, "a list of events");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& e = (*it)[i];
            const ReadContext here = at.Child(i);
            ExpectObject(e, here, "an event", {"time", "function", "arg"});
            Require(e, here, "time");
            Require(e, here, "function");
            AnimationEvent ev;
            FieldCodec<float>::Read(ev.time, e["time"], here.Child("time"));
            FieldCodec<std::string>::Read(ev.functionName, e["function"], here.Child("function"));
            if (!(ev.time >= 0 && ev.time <= clip->length))
                here.Child("time").Fail("an event's time must lie within the clip");
            if (ev.functionName.empty()) here.Child("function").Fail("an event needs the name of an operation");
            if (e.contains("arg")) ev.arg = ReadEventArg(e["arg"], here.Child("arg"));
            clip->events.push_back(std::move(ev));
        }
        // Unlike keys, events may be listed in any order in the content. The stable sort keeps
        // events with equal times in their listed order, so that order decides which comes first.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::LoadAsset(const std::string& path) {
    std::string stem = std::filesystem::path(path).filename().string();
    // Cuts at the first dot, so "Walk.clip.json" gives "Walk". Without a dot, find returns npos
    // and the whole name is kept.
    stem = stem.substr(0, stem.find('.'));
    return FromJson(ContentJson(path), path, stem);
}

}  // namespace mm
