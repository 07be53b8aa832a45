/*
 * Exposes the four CamStats values to reflection under their member names, while ObjectSpawner
 * describes no fields at all.
 */
#include "utilities/SceneMarkers.h"

#include "platform/core/Reflection.h"

void CamStats::Describe(mm::TypeInfo<CamStats>& t) {
    t.Field("distance", &CamStats::distance)
        .Field("height", &CamStats::height)
        .Field("rotationDamping", &CamStats::rotationDamping)
        .Field("heightDamping", &CamStats::heightDamping);
}

void ObjectSpawner::Describe(mm::TypeInfo<ObjectSpawner>&) {}
