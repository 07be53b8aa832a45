/*
 * Passes the requests of components and behaviours on to whoever can answer them. Name, tag,
 * transform and messages go to the owning object, so they need an attached component; routines,
 * invokes and changes of the enabled flag go to the current engine with the behaviour as their
 * owner. Operations started by name are looked up in the registered type descriptions. The
 * destructors take the component out of the engine's records.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace mm {

Component::~Component() {
    // Only a component listed by type has an entry to remove, and one that is destroyed after the
    // engine has no lists left to leave.
    if (kept_ && Engine::HasCurrent()) Engine::Current().ForgetComponent(this);
}

Transform* Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name;
}
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->tag == t;
}

std::string Component::TypeName() const {
    const TypeDesc* d = Types().TypeOf(*this);
    return d ? d->name : typeid(*this).name();
}

std::string Component::DebugName() const {
    // Unlike the accessors above, this copes with a component that has no object yet and prints
    // "?" for it.
    return TypeName() + " on " + (gameObject_ ? gameObject_->Path() : std::string("?"));
}

void Component::SendMessage(std::string_view op, const Arg& arg, bool requireReceiver) const {
    gameObject_->SendMessage(op, arg, requireReceiver);
}

Behaviour::~Behaviour() {
    if (Engine::HasCurrent()) Engine::Current().Unregister(this);
}

void Behaviour::SetEnabled(bool on) {
    // Setting the same value again does nothing. The new value is stored before the engine is
    // told, so UpdateRunnable sees it.
    if (enabled_ == on) return;
    enabled_ = on;
    Engine::Current().UpdateRunnable(this);
}

bool Behaviour::isActiveAndEnabled() const {
    // Reads the stored flag and does not work it out from enabled_ and the object.
    return runnable_;
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    return Engine::Current().StartRoutine(this, std::move(routine));
}

void Behaviour::StartCoroutine(std::string_view opName) {
    const TypeDesc* d = Types().TypeOf(*this);
    std::string why;
    // A class without a description and a failed call are logged alike; the text in `why` is not
    // used.
    if (!d || !d->Call(this, opName, Arg{}, &why))
        LogError("StartCoroutine: " + DebugName() + " has no operation " + std::string(opName));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    Engine::Current().StopRoutine(handle);
}
void Behaviour::StopAllCoroutines() {
    Engine::Current().StopRoutines(this);
}

void Behaviour::Invoke(std::string_view op, float delay) {
    Engine::Current().AddInvoke(this, op, delay, 0, false);
}

void Behaviour::InvokeRepeating(std::string_view op, float delay, float rate) {
    Engine::Current().AddInvoke(this, op, delay, rate, true);
}

void Behaviour::CancelInvoke(std::string_view op) {
    Engine::Current().CancelInvokes(this, op);
}
bool Behaviour::IsInvoking(std::string_view op) const {
    return Engine::Current().HasInvoke(this, op);
}

void Behaviour::Describe(TypeInfo<Behaviour>&) {}

namespace detail {
void StartRoutineOn(void* behaviour, Routine&& r) {
    // The pointer must have been a Behaviour* when it became void*, since the cast back makes no
    // adjustment for another class.
    static_cast<Behaviour*>(behaviour)->StartCoroutine(std::move(r));
}
}  // namespace detail

}  // namespace mm
