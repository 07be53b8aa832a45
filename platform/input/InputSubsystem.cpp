#include "platform/input/InputSubsystem.h"

namespace mm {

void InputSubsystem::SampleInput() {
    state_.Sample(Engine::Current().clock().unscaledDeltaTime);
    touch_.Sample();
}

InputSubsystem* InputSubsystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSubsystem<InputSubsystem>() : nullptr;
}

}  // namespace mm
