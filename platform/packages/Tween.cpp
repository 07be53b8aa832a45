/*
 * Moves one property of a scene object between two values as time passes. Update adds the frame's
 * time to elapsed_, ProgressAt turns that total into an eased fraction without changing any state,
 * and Apply blends the two ends by that fraction and writes the result. The control methods work
 * on the same elapsed_ and playing_ pair, so a tween can be held, resumed or finished between
 * frames.
 */
#include "platform/packages/Tween.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace mm {

void RegisterTweenTypes(TypeRegistry& registry) {
    RegisterEnum<TweenProperty>({{"Scale", 0}, {"LocalPosition", 1}, {"AnchoredPosition", 2}, {"Alpha", 3}});
    RegisterEnum<TweenEase>({{"Linear", 0},
                             {"InQuad", 1},
                             {"OutQuad", 2},
                             {"InOutQuad", 3},
                             {"InCubic", 4},
                             {"OutCubic", 5},
                             {"InOutCubic", 6},
                             {"InOutSine", 7},
                             {"OutBack", 8}});
    RegisterEnum<TweenLoop>({{"None", 0}, {"Restart", 1}, {"Yoyo", 2}});
    registry.Register<TweenAnimation>("TweenAnimation");
}

float EaseValue(TweenEase ease, float t) {
    t = Mathf::Clamp01(t);
    switch (ease) {
        case TweenEase::Linear:
            return t;
        case TweenEase::InQuad:
            return t * t;
        case TweenEase::OutQuad:
            return t * (2 - t);
        case TweenEase::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case TweenEase::InCubic:
            return t * t * t;
        case TweenEase::OutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case TweenEase::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case TweenEase::InOutSine:
            return 0.5f * (1 - std::cos(t * 3.14159265f));
        case TweenEase::OutBack: {
            constexpr float s = 1.70158f;
            const float u = t - 1;
            // At t = 0.5, u is -0.5 and the result is about 1.088, already past the end; at t = 1,
            // u is 0 and it settles on 1.
            return 1 + u * u * ((s + 1) * u + s);
        }
    }
    return t;
}

float TweenAnimation::ProgressAt(float seconds, bool& done) const {
    done = false;
    const float t = seconds - Mathf::Max(delay, 0.0f);
    if (t <= 0) return 0;
    const int runs = loopType == TweenLoop::None ? 1 : loops;  // < 1: forever
    // Kept apart because the division below needs a positive duration. With endless loops done
    // stays false, so the end value is written again on each Update while it plays.
    if (duration <= 0) {
        done = runs >= 1;
        return loopType == TweenLoop::Yoyo && runs >= 1 && runs % 2 == 0 ? 0.0f : 1.0f;
    }
    const double cycles = t / duration;
    // Must come before the split into whole and fraction: at the exact end of a single run the
    // fraction is 0, which would snap back to the start value. An even number of Yoyo runs does
    // finish there: out, then back.
    if (runs >= 1 && cycles >= runs) {
        done = true;
        return loopType == TweenLoop::Yoyo && runs % 2 == 0 ? EaseValue(ease, 0) : EaseValue(ease, 1);
    }
    const double whole = std::floor(cycles);
    float within = static_cast<float>(cycles - whole);
    // Counting from 0, odd runs go backwards. With delay 1 and duration 2, 4.5 seconds gives 1.75
    // cycles, so whole is 1 and 0.75 turns into 0.25 before easing.
    if (loopType == TweenLoop::Yoyo && static_cast<long long>(whole) % 2 == 1) within = 1 - within;
    return EaseValue(ease, within);
}

void TweenAnimation::Apply(float p) {
    GameObject* go = gameObject();
    switch (property) {
        case TweenProperty::Scale:
            transform()->SetLocalScale(Vector3::LerpUnclamped(from, to, p));
            break;
        case TweenProperty::LocalPosition:
            transform()->SetLocalPosition(Vector3::LerpUnclamped(from, to, p));
            break;
        case TweenProperty::AnchoredPosition:
            if (auto* rt = go->GetComponent<RectTransform>()) {
                const Vector3 v = Vector3::LerpUnclamped(from, to, p);
                rt->anchoredPosition = {v.x, v.y};
            }
            break;
        case TweenProperty::Alpha: {
            // Clamped, unlike the vectors above, so OutBack's overshoot can't push alpha past 1.
            const float a = Mathf::Clamp01(fromAlpha + (toAlpha - fromAlpha) * p);
            if (auto* group = go->GetComponent<CanvasGroup>())
                group->SetAlpha(a);
            else if (auto* graphic = go->GetComponent<Graphic>())
                graphic->color.a = a;
            break;
        }
    }
}

void TweenAnimation::Restart() {
    elapsed_ = 0;
    playing_ = true;
    bool done = false;
    Apply(ProgressAt(0, done));
    if (done) playing_ = false;
}

void TweenAnimation::Play() {
    bool done = false;
    ProgressAt(elapsed_, done);
    playing_ = !done;
}

void TweenAnimation::Pause() {
    playing_ = false;
}

void TweenAnimation::Rewind() {
    elapsed_ = 0;
    playing_ = false;
    Apply(EaseValue(ease, 0));
}

void TweenAnimation::Complete() {
    // Endless loops count as one run here. With delay 1, duration 2 and three runs, elapsed_
    // becomes 7, where ProgressAt reports done, so a later Play leaves it stopped.
    const int runs = loopType == TweenLoop::None ? 1 : Mathf::Max(loops, 1);
    elapsed_ = Mathf::Max(delay, 0.0f) + Mathf::Max(duration, 0.0f) * static_cast<float>(runs);
    playing_ = false;
    Apply(loopType == TweenLoop::Yoyo && runs % 2 == 0 ? EaseValue(ease, 0) : EaseValue(ease, 1));
}

void TweenAnimation::OnEnable() {
    // Enabling starts over rather than resuming; without autoPlay, elapsed_ and playing_ stay as
    // they were.
    if (autoPlay) Restart();
}

void TweenAnimation::Update() {
    if (!playing_) return;
    elapsed_ += unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    bool done = false;
    // Applied before stopping, so the last frame still writes the final value even when elapsed_
    // has run past the end.
    Apply(ProgressAt(elapsed_, done));
    if (done) playing_ = false;
}

void TweenAnimation::Describe(TypeInfo<TweenAnimation>& t) {
    t.Field("property", &TweenAnimation::property)
        .Field("from", &TweenAnimation::from)
        .Field("to", &TweenAnimation::to)
        .Field("fromAlpha", &TweenAnimation::fromAlpha)
        .Field("toAlpha", &TweenAnimation::toAlpha)
        .Field("duration", &TweenAnimation::duration)
        .Field("delay", &TweenAnimation::delay)
        .Field("ease", &TweenAnimation::ease)
        .Field("loopType", &TweenAnimation::loopType)
        .Field("loops", &TweenAnimation::loops)
        .Field("unscaledTime", &TweenAnimation::unscaledTime)
        .Field("autoPlay", &TweenAnimation::autoPlay)
        .Op("Restart", &TweenAnimation::Restart)
        .Op("Play", &TweenAnimation::Play)
        .Op("Pause", &TweenAnimation::Pause)
        .Op("Rewind", &TweenAnimation::Rewind)
        .Op("Complete", &TweenAnimation::Complete);
}

}  // namespace mm
