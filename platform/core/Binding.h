#pragma once
// Operation bindings: content that names a target object, a component type, an operation and an
// argument (UI buttons, drop-down lists, animation events all use them).
#include <string>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Reflection.h"

namespace mm {

/// One bound call: target.component.op(arg).
struct OpBinding {
    Ref<GameObject> target;  ///< object that receives the call
    std::string component;   ///< registered component type on the target
    std::string op;          ///< operation name
    Arg arg;                 ///< the argument as written (converted at call time)
    bool hasArg = false;     ///< content gave an argument; otherwise the caller's value is passed

    /// Calls the operation through the engine's guard; `dynamicArg` is used when content gave none.
    /// Returns false (and logs) when the target or the operation is missing.
    bool Call(const Arg& dynamicArg = {}) const;
};

/// A list of bindings called in order.
using BindingList = std::vector<OpBinding>;

/// Calls every binding of the list.
void CallAll(const BindingList& list, const Arg& dynamicArg = {});

template <>
struct FieldCodec<OpBinding> {
    static void Read(OpBinding& v, const Json& j, const ReadContext& ctx);
    static Json Write(const OpBinding& v, const WriteContext& ctx);
};

}  // namespace mm
