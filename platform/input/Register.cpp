/*
 * Enters the KeyCode names and the input components in the reflection system, each component under
 * a string equal to its class name; that string is the registered name, so renaming a class alone
 * leaves it unchanged.
 */
#include "platform/input/Register.h"

#include "platform/core/Reflection.h"
#include "platform/input/ControlsHelp.h"
#include "platform/input/KeyButton.h"
#include "platform/input/KeyCode.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchJoystick.h"
#include "platform/input/TouchLookArea.h"

namespace mm::input {

void RegisterTypes(TypeRegistry& registry) {
    RegisterKeyCodeEnum();
    registry.Register<ControlsHelp>("ControlsHelp");
    registry.Register<KeyButton>("KeyButton");
    registry.Register<TouchButton>("TouchButton");
    registry.Register<TouchJoystick>("TouchJoystick");
    registry.Register<TouchLookArea>("TouchLookArea");
}

}  // namespace mm::input
