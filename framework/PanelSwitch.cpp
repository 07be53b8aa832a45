/*
 * Exposes activation of the component's own object as two named operations that content can bind
 * buttons to.
 */
#include "framework/PanelSwitch.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

void PanelSwitch::Show() {
    gameObject()->SetActive(true);
}

void PanelSwitch::Hide() {
    gameObject()->SetActive(false);
}

void PanelSwitch::Describe(mm::TypeInfo<PanelSwitch>& t) {
    t.Op("Show", &PanelSwitch::Show).Op("Hide", &PanelSwitch::Hide);
}
