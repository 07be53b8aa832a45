#pragma once
// Dropdown: a list of option texts with one selected; the caption text shows the selected option.
#include <string>
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace mm {

class Text;

/// A control that picks one option of a list.
class Dropdown : public Selectable {
public:
    std::vector<std::string> options;  ///< the option texts, in order (content)
    Ref<Text> captionText;             ///< shows the selected option's text
    UiEvent<int> onValueChanged;       ///< raised with the new index when it changes

    /// Index of the selected option, clamped to the list (0 for an empty list); default 0.
    int value() const;
    /// Selects an option (clamped); updates the caption and raises onValueChanged when it changed.
    void SetValue(int index);
    /// Selects an option without raising onValueChanged (the caption still follows).
    void SetValueWithoutNotify(int index);
    /// Writes the selected option's text into the caption (empty when there are no options).
    void RefreshShownValue();
    /// Appends options and refreshes the caption.
    void AddOptions(const std::vector<std::string>& more);
    /// Removes every option and refreshes the caption.
    void ClearOptions();

    void Awake() override;
    static void Describe(TypeInfo<Dropdown>& t);

private:
    int Clamped(int index) const;
    int value_ = 0;
};

}  // namespace mm
