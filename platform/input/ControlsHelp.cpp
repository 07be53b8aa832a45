/*
 * Writes the controls help into a Text once at start, from the live configuration or, without an
 * input subsystem, the content's.
 */
#include "platform/input/ControlsHelp.h"

#include "platform/core/GameObject.h"
#include "platform/input/InputConfig.h"
#include "platform/input/InputSubsystem.h"
#include "platform/ui/Text.h"

namespace mm {

void ControlsHelp::Start() {
    Text* text = gameObject()->GetComponent<Text>();
    if (!text) return;
    InputSubsystem* input = InputSubsystem::Current();
    // Later rebindings do not refresh it.
    text->text = ControlsHelpText(input ? input->state().config() : InputConfig::LoadContent());
}

void ControlsHelp::Describe(TypeInfo<ControlsHelp>& /*t*/) {}

}  // namespace mm
