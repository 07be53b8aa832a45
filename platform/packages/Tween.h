#pragma once
// TweenAnimation: a value tween placed on a scene object, as designers set it up: it moves the
// object's scale, position or alpha from one value to another over a duration, after a delay, with an
// ease, once or in loops (starting again, or back and forth), in scaled or real time. Restart rewinds
// to the start and plays, which is what the menus call when they show a logo or a result star.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace mm {

/// The value a tween drives.
enum class TweenProperty {
    Scale,             ///< Transform local scale
    LocalPosition,     ///< Transform local position
    AnchoredPosition,  ///< RectTransform anchoredPosition (x, y of from / to)
    Alpha              ///< a CanvasGroup's alpha, else a Graphic's colour alpha (fromAlpha / toAlpha)
};
/// The shape of a tween's progress over time.
enum class TweenEase { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InOutSine, OutBack };
/// What happens at the end of one run.
enum class TweenLoop {
    None,     ///< stop at the end
    Restart,  ///< jump back to the start and run again
    Yoyo      ///< run back to the start, then forward again, ...
};

class TypeRegistry;

/// Registers TweenAnimation and its enumerations (TweenProperty, TweenEase, TweenLoop).
void RegisterTweenTypes(TypeRegistry& registry);

/// The eased fraction 0..1 for a linear fraction t (OutBack overshoots above 1 on the way).
float EaseValue(TweenEase ease, float t);

/// A tween component.
class TweenAnimation : public Behaviour {
public:
    TweenProperty property = TweenProperty::Scale;  ///< what it animates
    Vector3 from{0, 0, 0};                          ///< start value (scale, position)
    Vector3 to{1, 1, 1};                            ///< end value (scale, position)
    float fromAlpha = 0;                            ///< start alpha, 0..1
    float toAlpha = 1;                              ///< end alpha, 0..1
    float duration = 1;                             ///< seconds of one run; 0 jumps to the end
    float delay = 0;                                ///< seconds before the first run starts
    TweenEase ease = TweenEase::OutQuad;            ///< progress curve
    TweenLoop loopType = TweenLoop::None;           ///< what follows a run
    int loops = -1;                                 ///< runs in all when looping; -1 forever
    bool unscaledTime = false;                      ///< runs on real time (through a time scale of 0)
    bool autoPlay = true;                           ///< plays from the start whenever it is enabled

    /// Rewinds to the start value and plays from the beginning (the delay counts again).
    void Restart();
    /// Plays on from where it is.
    void Play();
    /// Holds it where it is.
    void Pause();
    /// Goes back to the start value and holds there.
    void Rewind();
    /// Jumps to the end value of its last run and stops.
    void Complete();
    /// True while it plays and has not finished.
    bool isPlaying() const { return playing_; }
    /// Seconds played since the last Restart or Rewind, delay included.
    float elapsed() const { return elapsed_; }

    void OnEnable() override;
    void Update() override;
    static void Describe(TypeInfo<TweenAnimation>& t);

private:
    // The progress (0 start .. 1 end, eased) at this much time since the start; sets done at the end.
    float ProgressAt(float seconds, bool& done) const;
    void Apply(float progress);

    float elapsed_ = 0;
    bool playing_ = false;
};

}  // namespace mm
