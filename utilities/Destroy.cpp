/*
 * Awake schedules the removal of an object without a pool entry, while OnEnable restarts the
 * return timer of a pooled one each time it is enabled.
 */
#include "utilities/Destroy.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/packages/Weapons.h"

void Destroy::Awake() {
    if (!GetComponent<mm::WeaponPoolEntry>()) mm::Destroy(gameObject(), lifetime);
}

void Destroy::OnEnable() {
    if (auto* entry = GetComponent<mm::WeaponPoolEntry>()) entry->ReturnAfter(lifetime);
}

void Destroy::Describe(mm::TypeInfo<Destroy>& t) {
    t.Field("lifetime", &Destroy::lifetime);
}
