// Ability cooldowns (fill steps, unlock, pause) and the ground blast of every landing.
#include "PlayerFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/CountDown.h"
#include "player/JumpPower.h"
#include "player/ThirdPersonCharacter.h"

namespace playertest {
namespace {

// Each test builds its component in code, advances the fixture's engine by simulated seconds and
// then reads public fields. Cooldown tests go through MakeCooldown and check the lock on the
// button together with the overlay image; the blast test sets the grounded flag by hand instead.
class AbilityTest : public PlayerTest {
protected:
    // T may be any cooldown component with these three fields. The overlay starts disabled, so a
    // test that finds it enabled knows StartTimer did it.
    template <class T = CountDown>
    T* MakeCooldown(float delay) {
        mm::GameObject* button = engine.CreateObject("AbilityButton");
        auto* b = button->AddComponent<mm::Button>();
        mm::GameObject* overlay = engine.CreateObject("Overlay");
        auto* fill = overlay->AddComponent<mm::Image>();
        fill->SetEnabled(false);
        T* c = overlay->AddComponent<T>();
        c->delay = delay;
        c->FillImage = fill;
        c->SpecialButton = b;
        return c;
    }
    // Takes an absolute engine time, not a duration: at time 6, RunUntil(6.25) runs 0.25 s at 60
    // frames per second.
    void RunUntil(double seconds) { engine.RunSeconds(seconds - mm::Time::time(), 60); }
};

TEST_F(AbilityTest, CooldownFillsInStepsAndUnlocksAtTheTickThatReachesTheEnd) {
    struct Case {
        float delay, time;
        std::vector<float> fills;  // read just after each tick
        double unlockAt;           // seconds
    };
    // The lock ends on a tick, not when the time is up. With delay 2 and time 5 the ticks at 2 and
    // 4 s fill 2/5 and 4/5, and only the tick at 6 s reaches the end.
    const Case cases[] = {
        {1, 5, {0.2f, 0.4f, 0.6f, 0.8f}, 5},
        {2, 5, {0.4f, 0.8f}, 6},
        {0.5f, 1, {0.5f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "delay " << c.delay << " time " << c.time);
        auto* cd = MakeCooldown(c.delay);
        // The engine clock runs on from case to case, so every expected moment is counted from
        // here.
        const double start = mm::Time::time();
        cd->StartTimer(c.time);
        EXPECT_TRUE(cd->FillImage->enabled());
        EXPECT_FALSE(cd->SpecialButton->interactable);
        for (size_t k = 0; k < c.fills.size(); ++k) {
            // The margin of 0.05 s is three frames, enough for the tick to have run and far less
            // than the shortest delay, 0.5 s.
            RunUntil(start + c.delay * (k + 1) + 0.05);
            EXPECT_NEAR(cd->FillImage->fillAmount(), c.fills[k], 1e-5f) << "tick " << k + 1;
            EXPECT_FALSE(cd->SpecialButton->interactable);
        }
        RunUntil(start + c.unlockAt - 0.05);
        EXPECT_FALSE(cd->SpecialButton->interactable);
        RunUntil(start + c.unlockAt + 0.05);
        EXPECT_TRUE(cd->SpecialButton->interactable);
        EXPECT_FALSE(cd->FillImage->enabled());
        EXPECT_FLOAT_EQ(cd->FillImage->fillAmount(), 0);
        EXPECT_FLOAT_EQ(cd->CurrentTime, 0);
    }
}

TEST_F(AbilityTest, ZeroCooldownUnlocksInTheSameCallAndPauseStopsTheCount) {
    // No frame runs between StartTimer and the checks, so the unlock has to happen inside the
    // call.
    auto* instant = MakeCooldown<CountDownStomp>(1);
    instant->StartTimer(0);
    EXPECT_TRUE(instant->SpecialButton->interactable);
    EXPECT_FALSE(instant->FillImage->enabled());

    auto* paused = MakeCooldown<CountDownRocket>(1);
    paused->StartTimer(2);
    mm::Time::SetTimeScale(0);
    // Five seconds would outlast the two-second cooldown if the count ignored the time scale.
    engine.RunSeconds(5, 60);
    EXPECT_FALSE(paused->SpecialButton->interactable);
    EXPECT_FLOAT_EQ(paused->CurrentTime, 0);
    mm::Time::SetTimeScale(1);
    engine.RunSeconds(2.1, 60);
    EXPECT_TRUE(paused->SpecialButton->interactable);
}

TEST_F(AbilityTest, EveryLandingBlastsOnceForPointEightRealSeconds) {
    mm::GameObject* go = engine.CreateObject("Robot");
    auto* motor = go->AddComponent<ThirdPersonCharacter>();
    motor->SetEnabled(false);  // the test says when the robot is on the ground
    auto* jump = go->AddComponent<JumpPower>();
    jump->partcile = engine.CreateObject("Blast");
    jump->colider = engine.CreateObject("Volume");
    jump->partcile->SetActive(false);
    jump->colider->SetActive(false);

    RunFrames(1);  // standing on the ground at the first frame: one blast
    EXPECT_TRUE(jump->partcile->activeSelf());
    EXPECT_TRUE(jump->colider->activeSelf());
    engine.RunSeconds(0.3, 60);
    motor->m_IsGrounded = false;
    engine.RunSeconds(0.1, 60);
    // The flag has to drop while the robot is airborne for the next landing to count as a new one.
    EXPECT_FALSE(jump->blast);
    motor->m_IsGrounded = true;  // second landing, 0.4 s after the first... then stays down
    mm::Time::SetTimeScale(0);   // a pause does not stop the blast's end
    // About 0.75 s after the first blast, just short of its end.
    engine.RunSeconds(0.35, 60);
    EXPECT_TRUE(jump->partcile->activeSelf());
    engine.RunSeconds(0.1, 60);  // 0.8 s after the first blast: its sequence switches both off
    EXPECT_FALSE(jump->partcile->activeSelf());
    EXPECT_FALSE(jump->colider->activeSelf());
    engine.RunSeconds(1, 60);
    EXPECT_FALSE(jump->partcile->activeSelf()) << "standing on produces no further blast";
    mm::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace playertest
