/*
 * Locks a button and runs a coroutine that counts CurrentTime up to MaxTime, then unlocks the
 * button and resets the count for the next run.
 */
#include "player/CountDown.h"

#include <cmath>

#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace mm;

void CountDown::StartTimer(float time) {
    MaxTime = time;
    FillImage->SetEnabled(true);
    SpecialButton->interactable = false;
    StartCoroutine(TimeStart(delay));
}

Routine CountDown::TimeStart(float tick) {
    while (true) {
        // Comparisons with NaN are false, so without this exit the loop would never reach its
        // break.
        if (std::isnan(CurrentTime) || std::isnan(MaxTime)) co_return;
        // Tested before the division below, so a MaxTime of 0 ends without dividing. With MaxTime
        // 1 and a tick of 0.4 the count goes 0.4, 0.8, 1.2, so the lock lasts three ticks.
        if (CurrentTime >= MaxTime) break;
        co_await WaitForSeconds(tick);
        CurrentTime += tick;
        FillImage->SetFillAmount(CurrentTime / MaxTime);
    }
    CurrentTime = 0;
    FillImage->SetEnabled(false);
    FillImage->SetFillAmount(0);
    SpecialButton->interactable = true;
}

void CountDown::Describe(TypeInfo<CountDown>& t) {
    t.Field("delay", &CountDown::delay)
        .Field("FillImage", &CountDown::FillImage)
        .Field("SpecialButton", &CountDown::SpecialButton)
        .Field("MaxTime", &CountDown::MaxTime)
        .Field("CurrentTime", &CountDown::CurrentTime);
    t.Op("StartTimer", &CountDown::StartTimer).Op("TimeStart", &CountDown::TimeStart);
}

void CountDownBall::Describe(TypeInfo<CountDownBall>& t) {
    t.Base<CountDown>();
}
void CountDownRocket::Describe(TypeInfo<CountDownRocket>& t) {
    t.Base<CountDown>();
}
void CountDownStomp::Describe(TypeInfo<CountDownStomp>& t) {
    t.Base<CountDown>();
}
