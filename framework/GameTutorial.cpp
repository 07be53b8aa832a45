/*
 * Steps through a list of messages, with x holding the number whose answer is awaited and nextMsg
 * telling whether answers count at the moment. Start opens message 1, ShowInstruction closes the
 * current one, and ShowNextMsg opens the next after a pause or completes the objective. With two
 * messages, answering 1 sets x to 2 and later shows entry 1; answering 2 leads to TaskComplete.
 */
#include "framework/GameTutorial.h"

#include "framework/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"

namespace {

// The gap between an acknowledgement and the next message, in scaled seconds.
constexpr float kMessageGap = 3;

}  // namespace

void GameTutorial::Start() {
    if (Instruction.empty()) {
        mm::LogWarning("GameTutorial on " + gameObject()->Path() + " has no messages: the tutorial is skipped");
        return;
    }
    MsgPanel->SetActive(true);
    Instruction[0]->SetActive(true);
    nextMsg = true;
    x = x + 1;
}

void GameTutorial::ShowInstruction(int count) {
    // Only the message on screen can be answered: repeats, early answers and answers during the gap
    // are ignored.
    if (!nextMsg || count != x || count < 1 || count > static_cast<int>(Instruction.size())) return;
    x = count + 1;
    // The gap below is counted in scaled time, so with the scale left at 0 the wait would not end.
    mm::Time::SetTimeScale(1);
    MsgPanel->SetActive(false);
    Instruction[static_cast<size_t>(count - 1)]->SetActive(false);
    nextMsg = false;
    StartCoroutine(ShowNextMsg(count));
}

mm::Routine GameTutorial::ShowNextMsg(int shown) {
    co_await mm::WaitForSeconds(kMessageGap);
    const int count = static_cast<int>(Instruction.size());
    // ShowNextMsg is also registered as an operation, so the number may come from outside
    // ShowInstruction and is checked before it serves as an index.
    if (shown < 0 || shown > count) co_return;
    if (shown == count) {
        GameManager::Instance().TaskComplete();
        co_return;
    }
    MsgPanel->SetActive(true);
    Instruction[static_cast<size_t>(shown)]->SetActive(true);
    nextMsg = true;
}

void GameTutorial::Describe(mm::TypeInfo<GameTutorial>& t) {
    t.Field("Instruction", &GameTutorial::Instruction)
        .Field("MsgPanel", &GameTutorial::MsgPanel)
        .Field("nextMsg", &GameTutorial::nextMsg)
        .Field("x", &GameTutorial::x)
        .Op("ShowInstruction", &GameTutorial::ShowInstruction)
        .Op("ShowNextMsg", &GameTutorial::ShowNextMsg);
}
