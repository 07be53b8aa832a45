/*
 * Keeps one process-wide table of state hook types, searched by exact name, and prepares the
 * callback names each hook carries.
 */
#include "platform/animation/StateMachineBehaviour.h"

#include <vector>

namespace mm {
namespace {
std::vector<StateHookType>& HookTypes() {
    static std::vector<StateHookType> types;
    return types;
}
}  // namespace

void StateMachineBehaviour::SetTypeName(std::string name) {
    typeName_ = std::move(name);
    enterName_ = typeName_ + ".OnStateEnter";
    updateName_ = typeName_ + ".OnStateUpdate";
    exitName_ = typeName_ + ".OnStateExit";
}

void RegisterStateHookType(StateHookType type) {
    for (StateHookType& t : HookTypes())
        if (t.name == type.name) {
            // Replacing in place keeps one entry per name.
            t = std::move(type);
            return;
        }
    HookTypes().push_back(std::move(type));
}

// The pointer holds until a new name is registered, since growing the vector may move its entries.
const StateHookType* FindStateHookType(std::string_view name) {
    for (const StateHookType& t : HookTypes())
        if (t.name == name) return &t;
    return nullptr;
}

}  // namespace mm
