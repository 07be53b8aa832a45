#pragma once
// TouchButton: an on-screen button that holds a named touch button while pressed (the jump and attack
// buttons). A UI pointer presses and releases it; scripts and bindings call Press and Release.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace mm {

/// Holds TouchInput's button `buttonName` between Press and Release.
class TouchButton : public Behaviour {
public:
    std::string buttonName = "Fire1";  ///< the touch button it holds

    /// Holds the button.
    void Press();
    /// Lets the button go.
    void Release();
    /// True between Press and Release.
    bool pressed() const { return pressed_; }

    /// A hidden or disabled button cannot stay held.
    void OnDisable() override;
    static void Describe(TypeInfo<TouchButton>& t);

private:
    bool pressed_ = false;
};

}  // namespace mm
