#pragma once
// A panel that the level UI's own buttons open and close (pause menu, help, exit dialogue): buttons
// bind to operations of components, so the panel carries this one to be shown or hidden by name.
#include "platform/core/Component.h"

/// Shows or hides its own object; works while the object is hidden.
class PanelSwitch : public mm::Behaviour {
public:
    /// Activates the object.
    void Show();
    /// Deactivates the object.
    void Hide();

    /// Operations for content bindings.
    static void Describe(mm::TypeInfo<PanelSwitch>& t);
};
