#pragma once
// Transform: position, rotation and scale of an object, relative to its parent.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace mm {

/// Coordinate space for Rotate and Translate.
enum class Space { World, Self };

/// The pose of a game object in its parent's space, with the hierarchy it belongs to.
class Transform : public Component {
public:
    /// Position relative to the parent, metres.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    /// Rotation relative to the parent.
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    /// Scale relative to the parent.
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    /// Local rotation as Euler degrees (Z, then X, then Y).
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    /// World-space position (kept from the last call until this transform or an ancestor changes).
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    /// World-space rotation (kept like the position).
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    /// World rotation as Euler degrees.
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    /// Scale in world space along the object's own axes (approximate where a non-uniform parent skews it).
    Vector3 lossyScale() const;
    /// Sets world position and rotation at once.
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    /// Unit axes of the object in world space.
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    /// Turns the object so its forward axis is along the given world direction.
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

    /// Local-to-world and world-to-local conversions.
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;
    /// Local-to-world matrix.
    Matrix4x4 localToWorldMatrix() const;

    /// Moves by a vector in the given space.
    void Translate(const Vector3& v, Space space = Space::Self);
    /// Rotates by Euler degrees in the given space.
    void Rotate(const Vector3& euler, Space space = Space::Self);
    /// Rotates by degrees around an axis in the given space.
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    /// Rotates around a world point and axis.
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    /// Turns forward toward a world point.
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    /// The parent, or null for a root.
    Transform* parent() const { return parent_; }
    /// Re-parents; keeps the world pose when worldPositionStays, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    /// The top of this hierarchy.
    Transform* root() const;
    /// Number of children.
    int childCount() const { return static_cast<int>(children_.size()); }
    /// Child by index; throws MissingReference when out of range.
    Transform* GetChild(int index) const;
    /// Child (or descendant by "a/b/c" path) by name, or null.
    Transform* Find(std::string_view path) const;
    /// Position among the parent's children.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// True when this is `other` or below it.
    bool IsChildOf(const Transform* other) const;
    /// Detaches every child (they become roots).
    void DetachChildren();
    /// The children in order.
    const std::vector<Transform*>& children() const { return children_; }

    /// Bumped on every change of this transform or an ancestor; lets systems skip unchanged poses.
    uint64_t version() const { return version_; }
    /// What the watcher of this transform (the physics world) keeps about it; null when unwatched. While
    /// set, a change of this transform (or an ancestor) puts it on the engine's list of moved transforms
    /// (Engine::TakeMovedTransforms), so the watcher visits only what moved.
    void* watchData() const { return watchData_; }
    void SetWatchData(void* data) { watchData_ = data; }

    ~Transform() override;

    static void Describe(TypeInfo<Transform>&) {}

private:
    friend class GameObject;
    friend class Engine;
    void Changed();
    void AttachChild(Transform* child, int index);
    void DetachChild(Transform* child);
    void RenumberChildren(size_t from);

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;       // non-owning; the engine owns every object
    std::vector<Transform*> children_;  // non-owning, in order
    uint64_t version_ = 0;
    // The world position and rotation as last worked out, and the version they were worked out at: a
    // deep object asked every frame walks its parents only after something above it has changed.
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable uint64_t positionVersion_ = ~uint64_t{0};
    mutable uint64_t rotationVersion_ = ~uint64_t{0};
    int siblingIndex_ = 0;       // place among the parent's children (or the scene's roots)
    void* watchData_ = nullptr;  // see watchData()
    static constexpr size_t kNotMoved = static_cast<size_t>(-1);
    size_t movedSlot_ = kNotMoved;  // place in the engine's list of moved transforms
};

}  // namespace mm
