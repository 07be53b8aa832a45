// The tutorial's messages: one at a time, each until its own acknowledgement, the next three scaled
// seconds later, and one completed objective after the last.
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "framework/GameTutorial.h"
#include "platform/core/Time.h"

namespace {

using fwtest::FrameworkTest;

// Builds a tutorial in an otherwise empty engine and feeds it acknowledgements through
// ShowInstruction, then lets simulated time pass and looks at which messages are active. Build
// must come first in each test, because it creates the panel and messages and runs the frame that
// shows the first one. Progress is read back from the session: a finished tutorial lowers
// Objectives by one, which Completed() turns into a count.
class GameTutorialTest : public FrameworkTest {
protected:
    // A tutorial of n messages; the session has `objectives` open, so each completion shows as one
    // fewer (there is no level controller here to react to it).
    void Build(int n, int objectives = 5) {
        GameManager::Instance().Objectives = objectives;
        panel = engine().CreateObject("MsgPanel");
        // Panel and messages start hidden, so whatever is visible later was shown by the tutorial.
        panel->SetActive(false);
        tutorial = engine().CreateObject("Tutorial")->AddComponent<GameTutorial>();
        tutorial->MsgPanel = panel;
        messages.clear();
        for (int k = 1; k <= n; ++k) {
            mm::GameObject* m = engine().CreateObject("Message" + std::to_string(k));
            m->transform()->SetParent(panel->transform());
            m->SetActive(false);
            messages.push_back(m);
            tutorial->Instruction.push_back(m);
        }
        // Runs last, with Instruction already filled; afterwards Build(3) has the panel and
        // message 1 on screen.
        engine().RunFrames(1);
    }
    // Which messages are shown (1-based numbers).
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (size_t i = 0; i < messages.size(); ++i)
            if (messages[i]->activeSelf()) out.push_back(static_cast<int>(i) + 1);
        return out;
    }
    // Holds only for tests that keep Build's default of 5 objectives.
    int Completed() const { return 5 - GameManager::Instance().Objectives; }

    GameTutorial* tutorial = nullptr;
    mm::GameObject* panel = nullptr;
    std::vector<mm::GameObject*> messages;
};

TEST_F(GameTutorialTest, MessagesFollowTheirAcknowledgements) {
    Build(3);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Shown(), std::vector<int>{1});
    EXPECT_TRUE(tutorial->nextMsg);
    EXPECT_EQ(tutorial->x, 1);

    // Each step: what arrives, the time that passes after it, what is shown then.
    struct Step {
        const char* what;
        int count;     // acknowledged message number; 0 for none
        double after;  // seconds run after it
        std::vector<int> shown;
        bool panelShown;
        int completed;
    };
    // The rows share one tutorial, so their order matters. Times add up across rows: 1 + 1.9 = 2.9
    // s after message 1 is still inside the gap, and 0.2 more passes its end at 3.
    const Step steps[] = {
        {"message 3 too early", 3, 0, {1}, true, 0},
        {"message 1", 1, 0, {}, false, 0},
        {"message 1 again, during the gap", 1, 1, {}, false, 0},
        {"message 2 during the gap", 2, 1.9, {}, false, 0},  // 2.9 s after message 1
        {"the gap ends", 0, 0.2, {2}, true, 0},
        {"message 1 once more", 1, 0, {2}, true, 0},
        {"message 3 while 2 is shown", 3, 0, {2}, true, 0},
        {"message 2", 2, 3.1, {3}, true, 0},
        {"message 3", 3, 2.9, {}, false, 0},
        {"the gap after the last", 0, 0.2, {}, false, 1},
        {"late acknowledgements", 3, 10, {}, false, 1},
        {"late acknowledgement of the next number", 4, 10, {}, false, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.count) tutorial->ShowInstruction(s.count);
        engine().RunSeconds(s.after);
        EXPECT_EQ(Shown(), s.shown);
        EXPECT_EQ(panel->activeSelf(), s.panelShown);
        EXPECT_EQ(Completed(), s.completed);
    }
    EXPECT_FALSE(tutorial->nextMsg);
}

TEST_F(GameTutorialTest, RepeatedAcknowledgementIsIgnored) {
    Build(2);
    tutorial->ShowInstruction(1);
    tutorial->ShowInstruction(1);
    EXPECT_EQ(tutorial->x, 2);
    engine().RunSeconds(3.1);
    EXPECT_EQ(Shown(), std::vector<int>{2});
    tutorial->ShowInstruction(2);
    engine().RunSeconds(3.1);
    EXPECT_EQ(Completed(), 1);
}

TEST_F(GameTutorialTest, AcknowledgingReleasesAFrozenGame) {
    Build(2);
    // The freeze comes before the acknowledgement, which must lift it: the gap runs on scaled time
    // and would never end at scale 0.
    mm::Time::SetTimeScale(0);
    tutorial->ShowInstruction(1);
    EXPECT_EQ(mm::Time::timeScale(), 1);
    engine().RunSeconds(3.1);
    EXPECT_EQ(Shown(), std::vector<int>{2});
}

TEST_F(GameTutorialTest, GapIsScaledTime) {
    Build(2);
    tutorial->ShowInstruction(1);
    // Here the freeze comes after the acknowledgement, so nothing lifts it, and ten seconds count
    // as none of the gap.
    mm::Time::SetTimeScale(0);
    engine().RunSeconds(10);
    EXPECT_EQ(Shown(), std::vector<int>{});
    mm::Time::SetTimeScale(1);
    engine().RunSeconds(3.1);
    EXPECT_EQ(Shown(), std::vector<int>{2});
}

TEST_F(GameTutorialTest, SingleMessageCompletesOnItsAcknowledgement) {
    // With a single objective open the count must reach 0; Completed() assumes five and would be
    // wrong here.
    Build(1, 1);
    tutorial->ShowInstruction(1);
    engine().RunSeconds(3.1);
    EXPECT_EQ(GameManager::Instance().Objectives, 0);
}

TEST_F(GameTutorialTest, TutorialWithoutMessagesStaysIdle) {
    // Has to exist before Build, during which the warning is logged.
    mm::LogCapture log;
    Build(0);
    EXPECT_TRUE(log.Contains(mm::LogLevel::Warning, "GameTutorial on Tutorial has no messages"));
    EXPECT_FALSE(panel->activeSelf());
    tutorial->ShowInstruction(0);
    tutorial->ShowInstruction(1);
    // Longer than the three-second gap, so a completion wrongly started by either call would have
    // shown by now.
    engine().RunSeconds(5);
    EXPECT_EQ(Completed(), 0);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
