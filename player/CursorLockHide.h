#pragma once
// Hides the pointer on the first frame and keeps it locked in the centre of the view.
#include "platform/core/Component.h"

/// Pointer hidden and locked while the component runs.
class CursorLockHide : public mm::Behaviour {
public:
    void Start() override;
    void Update() override;

    static void Describe(mm::TypeInfo<CursorLockHide>& t);
};
