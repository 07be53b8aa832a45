/*
 * Keeps a tree of poses and converts between an object's local space and the world. Pose setters
 * store local values and then run Changed, which advances the version of the whole subtree;
 * position() and rotation() compare against that version to decide whether their cached world
 * values still hold. World setters convert into the parent's space and go through the local ones.
 * Re-parenting keeps parent links, child lists and sibling numbers in step and tells the engine
 * about it.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace mm {

Transform::~Transform() {
    // Leaves the engine's moved list so that it holds no pointer to a destroyed transform. The
    // HasCurrent test covers destruction when no engine is current.
    if (movedSlot_ != kNotMoved && Engine::HasCurrent()) Engine::Current().ForgetMoved(this);
}

void Transform::Changed() {
    ++version_;
    // An occupied slot means the transform is already listed, so several changes in a row note it
    // once.
    if (watchData_ && movedSlot_ == kNotMoved) Engine::Current().NoteMoved(this);
    for (Transform* c : children_) c->Changed();
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Changed();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalised on every set, so rounding errors from repeated Rotate calls do not build up.
    localRotation_ = q.normalized();
    Changed();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Changed();
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    // Both cache versions start at the largest uint64_t while version_ starts at 0, so the first
    // call under a parent computes the value. Roots skip the cache.
    if (positionVersion_ != version_) {
        worldPosition_ = parent_->TransformPoint(localPosition_);
        positionVersion_ = version_;
    }
    return worldPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (rotationVersion_ != version_) {
        worldRotation_ = parent_->rotation() * localRotation_;
        rotationVersion_ = version_;
    }
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    // Each local axis as the world sees it, measured along the object's own turned axis: a child turned
    // under a parent stretched along X is stretched along its own axis that now lies along X.
    const Quaternion r = rotation();
    // Example: under a parent scaled (2, 1, 1), an unscaled child turned 90 degrees about Z has
    // its Y axis along the parent's X, so the result is (1, 2, 1).
    return {Vector3::Dot(r * Vector3::right(), TransformVector(Vector3::right())),
            Vector3::Dot(r * Vector3::up(), TransformVector(Vector3::up())),
            Vector3::Dot(r * Vector3::forward(), TransformVector(Vector3::forward()))};
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    // Scale, then rotation, then translation; the inverse below undoes them in the opposite order,
    // starting from the topmost ancestor.
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, p) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 v = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    // An axis scaled to 0 has lost its coordinate, so it comes back as 0 instead of infinity or
    // NaN.
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    Vector3 r = Quaternion::Inverse(localRotation_) * inParent;
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

void Transform::Translate(const Vector3& v, Space space) {
    // TransformDirection only rotates, so a Self move covers the length of v in world units
    // whatever the scale.
    SetPosition(position() + (space == Space::Self ? TransformDirection(v) : v));
}

void Transform::Rotate(const Vector3& euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    else
        SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // Example: turning 180 degrees about Y around (1, 0, 0) takes an object at (3, 0, 0) to (-1,
    // 0, 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 dir = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw MissingReference("child " + std::to_string(index) + " of " + gameObject()->Path() + " does not exist (" +
                               std::to_string(childCount()) + " children)");
    return children_[index];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    // An empty path returns this transform. Each level takes the first child with a matching name
    // and never backtracks: with two children named "a", "a/b" fails if only the second has a "b".
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    return siblingIndex_;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    // Removal comes first, so the index counts places among the remaining siblings: moving A to 1
    // in A, B, C gives B, A, C. The clamp then turns the full child count passed by
    // SetAsLastSibling into the last place.
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    parent_->RenumberChildren(0);
    Engine::Current().HierarchyReordered();
}

void Transform::RenumberChildren(size_t from) {
    for (size_t i = from; i < children_.size(); ++i) children_[i]->siblingIndex_ = static_cast<int>(i);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::AttachChild(Transform* child, int index) {
    index = std::clamp(index, 0, childCount());
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    RenumberChildren(static_cast<size_t>(index));
}

void Transform::DetachChild(Transform* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    // The iterator returned by erase marks the gap, so only the siblings after it are renumbered.
    if (it != children_.end()) RenumberChildren(static_cast<size_t>(children_.erase(it) - children_.begin()));
    child->parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf is also true for the transform itself, so this refuses self-parenting too. A cycle
    // would make Changed and the walks up to the root run forever.
    if (parent && parent->IsChildOf(this)) {
        LogError("Cannot parent " + gameObject()->Path() + " under its own descendant");
        return;
    }
    // The world pose must be read before detaching, since these calls go through the old parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    const Vector3 localAxes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    const Vector3 worldAxes[3] = {TransformVector(localAxes[0]), TransformVector(localAxes[1]),
                                  TransformVector(localAxes[2])};
    Engine& e = Engine::Current();
    GameObject* go = gameObject();
    Scene* formerScene = go->scene();
    if (parent_) {
        parent_->DetachChild(this);
    } else {
        e.RemoveRoot(go);
    }
    if (parent) {
        parent->AttachChild(this, parent->childCount());
        go->scene_ = nullptr;
    } else {
        // An object that becomes a root stays in the scene it was in, or joins the active one if
        // it had none.
        e.AddRoot(go, formerScene ? formerScene : e.activeScene());
    }
    if (worldPositionStays) {
        // Local values that keep the same world pose under the new parent.
        if (parent) {
            // Rotation has to be set first, because the scale loop below measures along the new
            // local axes.
            localRotation_ = (Quaternion::Inverse(parent->rotation()) * worldRot).normalized();
            // Scale per own axis: the world axis taken back into the parent, measured along the new local
            // axis (dividing by the parent's scale would mix axes once the two are turned differently).
            float s[3];
            for (int i = 0; i < 3; ++i)
                s[i] = Vector3::Dot(localRotation_ * localAxes[i], parent->InverseTransformVector(worldAxes[i]));
            localScale_ = {s[0], s[1], s[2]};
            localPosition_ = parent->InverseTransformPoint(worldPos);
        } else {
            localRotation_ = worldRot;
            localScale_ = worldScale;
            localPosition_ = worldPos;
        }
    }
    e.HierarchyReordered();
    // The fields above were written directly, so the caches are still marked current until this
    // call. It is needed even when the local values are kept, as new ancestors change the world
    // pose.
    Changed();
    e.OnHierarchyActiveChanged(go);
}

void Transform::DetachChildren() {
    // Iterates over a copy because each SetParent call erases an entry from children_.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace mm
