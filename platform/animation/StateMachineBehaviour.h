#pragma once
// State hooks: code attached to a state of an animation state machine. A hook type registers by name
// (RegisterStateMachineBehaviour<T>("AttackBehaviour") in its folder's RegisterTypes); the controller
// asset names it on a state with its field values. Every state machine gets its own instance per state,
// created with the state machine; enter and exit run on every entry and exit of the state.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Reflection.h"

namespace mm {

class Animator;
struct AnimatorStateInfo;

/// Base of state hooks. Describe(TypeInfo<T>&) lists the fields a controller asset may set.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    /// Once, when the state machine has created all its hooks (animator() is set).
    virtual void Awake() {}
    /// The state was entered (a transition into itself included), before its first evaluation.
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
    /// Each frame the state stays current.
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
    /// The state was left.
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}

    /// The state machine that owns this hook.
    Animator* animator() const { return animator_; }
    /// Registered type name of the hook.
    const std::string& typeName() const { return typeName_; }

    static void Describe(TypeInfo<StateMachineBehaviour>&) {}

private:
    friend class Animator;
    /// Names the hook's callbacks carry in error reports, made once so a frame builds no strings.
    void SetTypeName(std::string name);

    Animator* animator_ = nullptr;
    std::string typeName_;
    std::string enterName_, updateName_, exitName_;
};

/// A registered hook type: how to make one and read its fields.
struct StateHookType {
    std::string name;                                                ///< as content writes it
    std::function<std::unique_ptr<StateMachineBehaviour>()> create;  ///< a fresh instance
    std::function<void(StateMachineBehaviour&, const Json&, const ReadContext&)>
        read;  ///< field values (unknown keys fail)
};

/// Adds (or replaces) a hook type; `T` derives from StateMachineBehaviour and has Describe.
void RegisterStateHookType(StateHookType type);
/// The hook type of that name, or null.
const StateHookType* FindStateHookType(std::string_view name);

/// Registers hook type T under its name.
template <class T>
void RegisterStateMachineBehaviour(std::string name) {
    static_assert(std::is_base_of_v<StateMachineBehaviour, T>);
    RegisterStateHookType(StateHookType{std::move(name), [] { return std::unique_ptr<StateMachineBehaviour>(new T()); },
                                        [](StateMachineBehaviour& b, const Json& j, const ReadContext& ctx) {
                                            mm::detail::ReadRecord(RecordDesc<T>(), static_cast<T*>(&b), j, ctx);
                                        }});
}

}  // namespace mm
