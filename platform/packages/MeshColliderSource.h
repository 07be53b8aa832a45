#pragma once
// Gives a MeshCollider the triangles its object draws: the built-in shape of the MeshRenderer beside
// it, or every part of its model placed as the model places it. A building's collider then has the
// building's shape without a copy of its mesh in content.
#include "platform/core/Component.h"

namespace mm {

/// Fills the MeshCollider on its object from the MeshRenderer on it, once, when it wakes.
class MeshColliderSource : public Behaviour {
public:
    void Awake() override;
    static void Describe(TypeInfo<MeshColliderSource>& t);
};

}  // namespace mm
