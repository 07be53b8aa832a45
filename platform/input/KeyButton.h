#pragma once
// KeyButton: lets a key or gamepad button of the input configuration press an on-screen button. The key
// does exactly what a finger on the button's centre would: nothing while the button is hidden, disabled
// (a cooldown), under a canvas group that blocks it, or covered by a panel in front (pause, result
// screen); otherwise the button's onClick runs once per press.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace mm {

/// Clicks the Button on its object when the virtual button `buttonName` goes down.
class KeyButton : public Behaviour {
public:
    std::string buttonName;  ///< the configuration's button ("Gun"); empty: no key

    /// Presses the button when its key went down in this frame and a pointer could press it.
    void Update() override;
    /// True when a pointer at the button's centre would reach this object's button now.
    bool Reachable() const;

    static void Describe(TypeInfo<KeyButton>& t);
};

}  // namespace mm
