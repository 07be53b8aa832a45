#pragma once
// Colliders: the shapes of an object for the physics world. A collider on an object with a Rigidbody (or
// below one, up to the next Rigidbody) is part of that body; any other collider is static and follows its
// transform when code moves it. A trigger volume reports overlaps instead of colliding.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

class btCollisionShape;
class btCollisionObject;
class btStridingMeshInterface;

namespace mm {

class PhysicsWorld;
class Rigidbody;
class Transform;

/// Base of every collider. `enabled` takes it in and out of the world; the object's layer decides what it
/// collides with (config/physics.json) and which queries see it.
class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    /// True for a trigger volume: it reports OnTriggerEnter/Exit and never pushes anything.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// The rigid body this collider moves with (on its object or the nearest ancestor), or null.
    Rigidbody* attachedRigidbody() const;
    /// The layer of the collider's object.
    int layer() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<Collider>& t);

protected:
    /// The Bullet shape for the given world scale, centred on the shape's own origin; null when the
    /// collider has nothing to collide with (an empty mesh).
    virtual std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const = 0;
    /// Offset of the shape from the object's origin, in the object's space (before scale).
    virtual Vector3 shapeCenter() const { return {}; }
    /// Dynamic bodies need convex shapes; a mesh collider asks here.
    bool onDynamicBody() const;
    /// Tells the world the shape must be rebuilt (size, centre or mesh changed).
    void ShapeChanged();

    bool isTrigger_ = false;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    PhysicsWorld* world_ = nullptr;              // set while in the world
    std::unique_ptr<btCollisionShape> shape_;    // current shape, owned
    std::unique_ptr<btCollisionObject> object_;  // own object when not part of a body's compound
    Rigidbody* compoundOf_ = nullptr;            // the body whose compound holds the shape
    Transform* tf_ = nullptr;
    uint64_t seenVersion_ = ~0ull;  // transform version last pushed to the world
    Vector3 builtScale_{1, 1, 1};
    Vector3 relCenter_{};  // centre the shape was placed with
    bool shapeDirty_ = true;
    uint64_t serial_ = 0;  // order of entry into the world
    int seenLayer_ = -1;
};

/// A box of `size`, centred on `center` (object space).
class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    Vector3 size() const { return size_; }
    void SetSize(Vector3 s);
    static void Describe(TypeInfo<BoxCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;
    Vector3 shapeCenter() const override { return center_; }

private:
    Vector3 center_{};
    Vector3 size_{1, 1, 1};
};

/// A sphere of `radius` around `center`.
class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    static void Describe(TypeInfo<SphereCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;
    Vector3 shapeCenter() const override { return center_; }

private:
    Vector3 center_{};
    float radius_ = 0.5f;
};

/// A capsule: `height` end to end (caps included, never less than two radii), along the axis
/// `direction` (0 = X, 1 = Y, 2 = Z), around `center`. Height and centre may change at run time (a
/// character crouching halves both).
class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);
    static void Describe(TypeInfo<CapsuleCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;
    Vector3 shapeCenter() const override { return center_; }

private:
    Vector3 center_{};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

/// A triangle mesh (object space). Static and kinematic use is exact; on a dynamic body the convex hull
/// of the vertices is used. A body made of a mesh and other colliders reports ray hits on the mesh as its
/// first collider; give such a mesh its own kinematic body when the exact collider matters.
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;
    /// Replaces the triangles: three indices per triangle into `vertices`. Bad data (a count that is not a
    /// multiple of three, an index out of range) is logged and leaves the collider empty.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    static void Describe(TypeInfo<MeshCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    mutable std::unique_ptr<btStridingMeshInterface> mesh_;  // views vertices_/indices_ for the shape
};

}  // namespace mm
