#pragma once
// Dropdown: a list of option texts with one selected; the caption text shows the selected option. A press
// opens the list of options below the control, on top of the rest of its canvas; a press on an option
// selects it and closes the list, a press on the control again closes it.
#include <string>
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiEvents.h"

namespace mm {

class Text;

/// A control that picks one option of a list.
class Dropdown : public Selectable, public PointerHandler {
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

    /// Opens the option list (when interactable and not open yet).
    void Show();
    /// Closes the option list.
    void Hide();
    /// True while the option list is open.
    bool expanded() const { return list_.Alive(); }
    /// The open list's object ("Dropdown List", its options "Item 0", "Item 1", ...), or null.
    GameObject* list() const { return list_.Get(); }

    float itemHeight = 40;  ///< height of one option row in the open list, canvas units

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& data) override;
    static void Describe(TypeInfo<Dropdown>& t);

private:
    int Clamped(int index) const;
    int value_ = 0;
    Ref<GameObject> list_;
    Vector2 screenSize_{1280, 720};  // of the last press, to place the list
};

}  // namespace mm
