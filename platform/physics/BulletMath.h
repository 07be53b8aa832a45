#pragma once
// Conversions between the engine's math types and Bullet's (same axes, same quaternion convention).
#include <btBulletDynamicsCommon.h>

#include "platform/core/Math.h"

namespace mm::bullet {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform Pose(Vector3 p, Quaternion q) {
    return btTransform(ToBt(q), ToBt(p));
}

/// What a Bullet collision object stands for (its user index).
enum ObjectKind { kQueryObject = 0, kColliderObject = 1, kBodyObject = 2 };

}  // namespace mm::bullet
