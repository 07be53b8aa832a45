#pragma once
// ControlsHelp: a help screen's text that lists the controls of the current input mapping, so the keys
// the player reads are the keys the game listens to.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace mm {

/// Fills the Text on its object with the controls help when it starts.
class ControlsHelp : public Behaviour {
public:
    void Start() override;
    static void Describe(TypeInfo<ControlsHelp>& t);
};

}  // namespace mm
