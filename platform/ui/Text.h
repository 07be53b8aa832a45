#pragma once
// Text: a line or block of text drawn in its rectangle (coin balances, timers, captions).
#include <string>

#include "platform/ui/Graphic.h"

namespace mm {

/// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// A drawn text.
class Text : public Graphic {
public:
    Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }  // dark grey, readable on the default white panels

    std::string text;                              ///< what is shown
    int fontSize = 14;                             ///< glyph height in canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;  ///< placement in the rectangle
    bool bold = false;                             ///< bold face

    /// Replaces the shown text (for bindings and scripts).
    void SetText(std::string value) { text = std::move(value); }

    static void Describe(TypeInfo<Text>& t);
};

}  // namespace mm
