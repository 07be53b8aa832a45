#pragma once
// The messages of a teaching level: shown one at a time, each until the player does what it asks (the
// level's buttons and triggers call ShowInstruction with its number), the next one three seconds
// later. The last acknowledgement completes one objective of the level.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace mm {
class GameObject;
}

/// A series of tutorial messages that counts as one objective.
class GameTutorial : public mm::Behaviour {
public:
    std::vector<mm::Ref<mm::GameObject>> Instruction;  ///< the messages; number k is entry k - 1
    mm::Ref<mm::GameObject> MsgPanel;                  ///< the panel behind the messages
    bool nextMsg = false;                              ///< runtime: a message is shown and waits
    int x = 0;                                         ///< runtime: number of the message shown (1-based)

    /// Shows the panel and message 1. A tutorial without messages stays hidden and idle.
    void Start() override;
    /// Acknowledges message number count; ignored unless that message is the one waiting.
    void ShowInstruction(int count);
    /// Three scaled seconds after message number shown was acknowledged: the next message, or, after
    /// the last one, the objective is complete.
    mm::Routine ShowNextMsg(int shown);

    /// Fields and operations for content.
    static void Describe(mm::TypeInfo<GameTutorial>& t);
};
