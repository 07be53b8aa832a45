/*
 * Turns collider settings into Bullet shapes and keeps the physics world informed as colliders
 * enter, leave or change. Shape setters store their value and end in ShapeChanged, which marks the
 * shape dirty and has the world, if the collider is in one, rebuild it. BuildShape derives the
 * shape from the stored fields and a world scale, leaving the centre offset to shapeCenter. The
 * link between the two sides is world_, which this code reads but does not set.
 */
#include "platform/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace mm {

using namespace bullet;

namespace {
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
}  // namespace

// ------------------------------------------------------------------------------------------ Collider

Collider::Collider() = default;

// Derived parts are already gone here, so virtual calls made from Forget would not reach a
// concrete collider's overrides.
Collider::~Collider() {
    if (world_) world_->Forget(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (world_) {
        // Kept in a local because world_ is set only while the collider is in the world, and Add
        // still needs the pointer after Remove. Remove already sees the new flag.
        PhysicsWorld* w = world_;
        w->Remove(*this);
        w->Add(*this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* b = t->gameObject()->GetComponent<Rigidbody>()) return b;
    return nullptr;
}

int Collider::layer() const {
    return gameObject()->layer;
}

// A trigger does not count as dynamic even on a moving body, so a trigger mesh keeps its exact
// triangles.
bool Collider::onDynamicBody() const {
    const Rigidbody* b = attachedRigidbody();
    return b && !b->isKinematic() && !isTrigger_;
}

void Collider::ShapeChanged() {
    shapeDirty_ = true;
    if (world_) world_->RebuildShape(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Add(*this);
}

// Leaves the world it entered, even if another one is current by now.
void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Collider::OnDestroy() {
    // A collider disabled earlier has left its world but may still have exit callbacks due, so the
    // current world is told instead.
    PhysicsWorld* w = world_ ? world_ : PhysicsWorld::Current();
    if (w) w->Forget(*this);
}

void Collider::Describe(TypeInfo<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger_);
}

// ------------------------------------------------------------------------------------------ shapes

void BoxCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 s) {
    size_ = s;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(Vector3 scale) const {
    // btBoxShape takes half extents, and mirrored scales must not make them negative: size (2, 1,
    // 4) at scale (1, -3, 0.5) gives (1, 1.5, 1).
    const Vector3 half = Abs(Vector3{size_.x * scale.x, size_.y * scale.y, size_.z * scale.z}) * 0.5f;
    return std::make_unique<btBoxShape>(ToBt(half));
}

void BoxCollider::Describe(TypeInfo<BoxCollider>& t) {
    t.Base<Collider>().Field("center", &BoxCollider::center_).Field("size", &BoxCollider::size_);
}

void SphereCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(Vector3 scale) const {
    const Vector3 s = Abs(scale);
    // A sphere cannot stretch per axis, so the largest scale wins: radius 0.5 at scale (1, -3, 2)
    // becomes 1.5.
    return std::make_unique<btSphereShape>(std::fabs(radius_) * std::max({s.x, s.y, s.z}));
}

void SphereCollider::Describe(TypeInfo<SphereCollider>& t) {
    t.Base<Collider>().Field("center", &SphereCollider::center_).Field("radius", &SphereCollider::radius_);
}

void CapsuleCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        LogError("CapsuleCollider on " + gameObject()->Path() + ": direction must be 0, 1 or 2 (got " +
                 std::to_string(axis) + ")");
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(Vector3 scale) const {
    const Vector3 s = Abs(scale);
    // The field is also registered in Describe, which bypasses the check in SetDirection; a stored
    // 5 is treated as 2 (Z).
    const int axis = std::clamp(direction_, 0, 2);
    const float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    const float r = std::fabs(radius_) * across;
    // Bullet's capsule height excludes the caps. Radius 0.5 and height 2 along Y at scale (1, 2,
    // 1) give r 0.5 and a cylinder of 4 - 1 = 3. A height below two radii gives 0, which leaves a
    // sphere.
    const float cylinder = std::max(0.0f, std::fabs(height_) * along - 2 * r);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

void CapsuleCollider::Describe(TypeInfo<CapsuleCollider>& t) {
    t.Base<Collider>()
        .Field("center", &CapsuleCollider::center_)
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
}

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    // Rejecting new data also drops the previous triangles, so a failed call does not leave the
    // old mesh colliding.
    const auto bad = [&](const std::string& why) {
        LogError("MeshCollider on " + gameObject()->Path() + ": " + why + "; the collider is left empty");
        vertices_.clear();
        indices_.clear();
        ShapeChanged();
    };
    if (indices.size() % 3 != 0)
        return bad("the index count " + std::to_string(indices.size()) + " is not a multiple of 3");
    for (int i : indices)
        if (i < 0 || size_t(i) >= vertices.size())
            return bad("index " + std::to_string(i) + " is outside the " + std::to_string(vertices.size()) +
                       " vertices");
    // The current shape may view the old arrays through mesh_, so ShapeChanged must follow before
    // that shape is used again.
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(Vector3 scale) const {
    if (indices_.empty()) return nullptr;
    if (onDynamicBody()) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false postpones the bounds update, which then runs once after the last point
        // instead of once per vertex.
        for (const Vector3& v : vertices_) hull->addPoint(ToBt(v), false);
        hull->recalcLocalAabb();
        hull->setLocalScaling(ToBt(scale));
        return hull;
    }
    // Bullet reads the vertices in place as raw floats, so Vector3 must stay three packed floats.
    static_assert(sizeof(Vector3) == 3 * sizeof(float));
    auto mesh = std::make_unique<btTriangleIndexVertexArray>(
        int(indices_.size() / 3), const_cast<int*>(indices_.data()), int(3 * sizeof(int)), int(vertices_.size()),
        const_cast<btScalar*>(&vertices_.data()->x), int(sizeof(Vector3)));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    shape->setLocalScaling(ToBt(scale));
    // The shape points at this interface without owning it, so it is kept here and must outlive
    // the shape. Storing it destroys the interface of the previously built triangle shape.
    mesh_ = std::move(mesh);
    return shape;
}

void MeshCollider::Describe(TypeInfo<MeshCollider>& t) {
    t.Base<Collider>();
}

}  // namespace mm
