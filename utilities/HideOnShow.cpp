/*
 * Switches off the listed objects whenever its own object is enabled; disabling it does not bring
 * them back.
 */
#include "utilities/HideOnShow.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

void HideOnShow::OnEnable() {
    for (const mm::Ref<mm::GameObject>& go : objects)
        if (mm::GameObject* o = go.Get()) o->SetActive(false);
}

void HideOnShow::Describe(mm::TypeInfo<HideOnShow>& t) {
    t.Field("objects", &HideOnShow::objects);
}
