#pragma once
// A panel that takes the whole screen (a level's result screen) puts away what would still show under
// it: the level's on-screen controls, the pause button, the minimap.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

/// Deactivates `objects` each time its own object is shown.
class HideOnShow : public mm::Behaviour {
public:
    std::vector<mm::Ref<mm::GameObject>> objects;  ///< hidden when this object shows; empty entries are skipped

    void OnEnable() override;

    static void Describe(mm::TypeInfo<HideOnShow>& t);
};
