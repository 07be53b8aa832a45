/*
 * Turns a content entry that names an object, a component type and an operation into a call.
 * Reading checks the names and converts the argument against the registered type descriptions, so
 * a misspelt operation shows up at load and not at the first click. Whether the target has the
 * component is left to deferred work, when references can be resolved. A call looks up the target
 * and the component again each time, because both may have gone since the load, and runs the
 * operation inside the engine's guard.
 */
#include "platform/core/Binding.h"

#include "platform/core/ContentRead.h"
#include "platform/core/Engine.h"

namespace mm {

bool OpBinding::Call(const Arg& dynamicArg) const {
    GameObject* go = target.Get();
    if (!go) {
        LogError("Binding " + component + "." + op + ": target object is missing");
        return false;
    }
    Component* c = go->GetComponent(component);
    if (!c) {
        LogError("Binding " + component + "." + op + ": " + go->Path() + " has no " + component);
        return false;
    }
    const TypeDesc* d = Types().TypeOf(*c);
    // Set only inside the guarded call, so an operation that throws before it returns leaves this
    // false.
    bool ok = false;
    Engine::Current().Guard(c, op, [&] {
        std::string why;
        // An argument given in content wins over the caller's value. `why` is filled by the type
        // description when the call fails and ends up in the log.
        ok = d && d->Call(c, op, hasArg ? arg : dynamicArg, &why);
        if (!ok) LogError("Binding on " + go->Path() + ": " + why);
    });
    return ok;
}

// The results are dropped, so a binding that fails does not keep the later ones from being called.
void CallAll(const BindingList& list, const Arg& dynamicArg) {
    // Copy: a call may change the list (a listener removing itself, a scene load).
    const BindingList copy = list;
    for (const OpBinding& b : copy) b.Call(dynamicArg);
}

namespace {
std::optional<Arg> ArgFromJson(const Json& j) {
    if (j.is_boolean()) return Arg{j.get<bool>()};
    // Tested before is_number, which is true for integers as well; in the other order an integer
    // would arrive as a float.
    if (j.is_number_integer()) return Arg{j.get<int>()};
    if (j.is_number()) return Arg{j.get<float>()};
    if (j.is_string()) return Arg{j.get<std::string>()};
    // Null, arrays and objects end here, and the caller reports them like an argument that cannot
    // be converted.
    return std::nullopt;
}
}  // namespace

void FieldCodec<OpBinding>::Read(OpBinding& v, const Json& j, const ReadContext& ctx) {
    detail::ExpectType(j, j.is_object(), "a binding {target, component, op, arg}", ctx);
    CheckKeys(j, ctx, "a binding", {"target", "component", "op", "arg"});
    if (!j.contains("target") || !j.contains("component") || !j.contains("op"))
        ctx.Fail("a binding needs target, component and op");
    FieldCodec<std::string>::Read(v.component, j["component"], ctx.Child("component"));
    FieldCodec<std::string>::Read(v.op, j["op"], ctx.Child("op"));
    const TypeDesc* type = Types().Find(v.component);
    if (!type || !type->create) ctx.Child("component").Fail("unknown component type \"" + v.component + "\"");
    const OpDesc* op = type->FindOp(v.op);
    if (!op) ctx.Child("op").Fail(v.component + " has no operation \"" + v.op + "\"");
    v.hasArg = j.contains("arg");
    if (v.hasArg) {
        if (op->arg == ArgKind::Object) {
            // The variant is switched to a reference first, so the codec fills the stored one and
            // not a temporary.
            FieldCodec<Ref<GameObject>>::Read(v.arg.emplace<Ref<GameObject>>(), j["arg"], ctx.Child("arg"));
        } else {
            auto a = ArgFromJson(j["arg"]);
            auto converted = a ? ConvertArg(*a, op->arg) : std::nullopt;
            if (!converted) ctx.Child("arg").Fail(v.component + "." + v.op + " takes " + ArgKindName(op->arg));
            v.arg = *converted;
        }
    }
    FieldCodec<Ref<GameObject>>::Read(v.target, j["target"], ctx.Child("target"));
    const std::string component = v.component;
    // The closure holds `v` by reference, so the binding must stay at its address until the
    // deferred work has run. The component name and the context are copied.
    ctx.defer([&v, component, ctx] {
        GameObject* go = v.target.Get();
        // A null target passes here; Call then logs it and returns false.
        if (go && !go->GetComponent(component)) ctx.Child("target").Fail(go->Path() + " has no " + component);
    });
}

Json FieldCodec<OpBinding>::Write(const OpBinding& v, const WriteContext& ctx) {
    Json out{{"target", FieldCodec<Ref<GameObject>>::Write(v.target, ctx)}, {"component", v.component}, {"op", v.op}};
    if (v.hasArg) {
        struct Visitor {
            const WriteContext& ctx;
            Json operator()(std::monostate) const { return nullptr; }
            Json operator()(float f) const { return f; }
            Json operator()(int i) const { return i; }
            Json operator()(bool b) const { return b; }
            Json operator()(const std::string& s) const { return s; }
            Json operator()(const Ref<GameObject>& r) const { return FieldCodec<Ref<GameObject>>::Write(r, ctx); }
        };
        out["arg"] = std::visit(Visitor{ctx}, v.arg);
    }
    return out;
}

}  // namespace mm
