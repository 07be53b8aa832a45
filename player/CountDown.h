#pragma once
// Cooldown overlays of the ability buttons: after a press the button is locked while a fill image grows
// in steps of `delay` seconds of scaled time; then the overlay goes and the button works again. The four
// types behave the same and differ only in the button they sit on.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace mm {
class Button;
class Image;
}  // namespace mm

/// Cooldown of the special-attack button (and the base of the other three).
class CountDown : public mm::Behaviour {
public:
    float delay = 0;                    ///< tick length, seconds of scaled time; must be above 0
    mm::Ref<mm::Image> FillImage;       ///< overlay; its fill shows the elapsed part
    mm::Ref<mm::Button> SpecialButton;  ///< the button locked during the cooldown
    float MaxTime = 0;                  ///< length of the running cooldown, seconds
    float CurrentTime = 0;              ///< elapsed time, whole ticks

    /// Starts a cooldown of `time` seconds (bound to the button's click).
    void StartTimer(float time);
    /// The counting sequence, started by StartTimer with `delay`.
    mm::Routine TimeStart(float delay);

    static void Describe(mm::TypeInfo<CountDown>& t);
};

/// Cooldown of the ball-missile ability.
class CountDownBall : public CountDown {
public:
    static void Describe(mm::TypeInfo<CountDownBall>& t);
};

/// Cooldown of the missile button of shooting mode.
class CountDownRocket : public CountDown {
public:
    static void Describe(mm::TypeInfo<CountDownRocket>& t);
};

/// Cooldown of the stomp button.
class CountDownStomp : public CountDown {
public:
    static void Describe(mm::TypeInfo<CountDownStomp>& t);
};
