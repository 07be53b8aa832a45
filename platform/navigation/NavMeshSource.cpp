/*
 * Lists a source's shape, box, mesh and area fields for reflection under their string names; no
 * value is checked here.
 */
#include "platform/navigation/NavMeshSource.h"

namespace mm {

void NavMeshSource::Describe(TypeInfo<NavMeshSource>& t) {
    t.Field("shape", &NavMeshSource::shape)
        .Field("center", &NavMeshSource::center)
        .Field("size", &NavMeshSource::size)
        .Field("vertices", &NavMeshSource::vertices)
        .Field("triangles", &NavMeshSource::triangles)
        .Field("area", &NavMeshSource::area);
}

}  // namespace mm
