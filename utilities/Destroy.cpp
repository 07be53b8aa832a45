#include "utilities/Destroy.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

void Destroy::Awake() {
    mm::Destroy(gameObject(), lifetime);
}

void Destroy::Describe(mm::TypeInfo<Destroy>& t) {
    t.Field("lifetime", &Destroy::lifetime);
}
