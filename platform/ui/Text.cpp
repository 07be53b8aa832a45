/*
 * Registers a text's fields and its SetText operation by name, on top of what Graphic describes.
 */
#include "platform/ui/Text.h"

namespace mm {

void Text::Describe(TypeInfo<Text>& t) {
    t.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("bold", &Text::bold)
        .Op("SetText", &Text::SetText);
}

}  // namespace mm
