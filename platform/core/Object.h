#pragma once
// Identity of engine objects: every game object and component has a slot in one table, so handles can
// tell a live target from a destroyed one without owning it.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace mm {

/// Thrown when code reaches through a handle whose target is gone (or was never set).
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Slot index plus generation; the generation changes when the slot's object is destroyed.
struct ObjectId {
    uint32_t index = 0;       ///< slot in the object table; 0 is never used
    uint32_t generation = 0;  ///< generation of the slot when the id was taken
    bool operator==(const ObjectId&) const = default;
};

/// Base of everything a handle can point at.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The handle identity of this object.
    ObjectId id() const { return id_; }
    /// Name for logs and lookups.
    virtual std::string DebugName() const = 0;

    /// The live object with that id, or null once it has been destroyed.
    static Object* Lookup(ObjectId id);

private:
    ObjectId id_;
};

}  // namespace mm
