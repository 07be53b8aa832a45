#pragma once
// Reflection: each type registers its name, its design-time fields and its named operations once, in a
// static Describe(TypeInfo<T>&) beside the class. Content loading, cloning, messages, invokes, UI
// bindings, animation events and the headless driver all go through what is registered here.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Arg.h"

namespace mm {

using Json = nlohmann::ordered_json;

class Component;
class GameObject;
class Behaviour;
class Routine;

/// A fault in content: names the file and the JSON path of the bad value.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What a field reader needs from the loader: where it is (for errors), how to find referenced objects,
/// and a way to postpone work until every object of the file exists.
struct ReadContext {
    std::string file;      ///< content file being read, relative to the content folder
    std::string jsonPath;  ///< JSON path of the value being read, e.g. /objects/0/components/1/panel
    /// Finds the object (and optionally the component) a reference names; throws ContentError when absent.
    std::function<std::pair<GameObject*, Component*>(const Json& reference)> resolve;
    /// Runs fn after the whole file has been created (references are resolved this way).
    std::function<void(std::function<void()>)> defer;

    /// "file:/json/path"
    std::string Where() const { return file + ":" + (jsonPath.empty() ? "/" : jsonPath); }
    /// Throws a ContentError that names this place.
    [[noreturn]] void Fail(std::string_view what) const { throw ContentError(Where() + ": " + std::string(what)); }
    /// The same context one step deeper in the JSON.
    ReadContext Child(std::string_view key) const;
    ReadContext Child(size_t index) const;
};

/// What a field writer needs: how to name a referenced object (a path relative to the root being written).
struct WriteContext {
    std::function<Json(const GameObject*, const Component*)> reference;  ///< null: absolute paths
};

/// One design-time field of a type. For component types `self` is the Component* (as void*); for records
/// and singletons it is the object itself.
struct FieldDesc {
    std::string name;                                                       ///< key in content
    std::string typeName;                                                   ///< for documentation and errors
    std::function<void(void* self, const Json&, const ReadContext&)> read;  ///< sets the field from JSON
    std::function<Json(const void* self, const WriteContext&)> write;       ///< the field as JSON
};

/// One named operation of a type (`self` as for FieldDesc).
struct OpDesc {
    std::string name;                                  ///< the operation's name
    ArgKind arg = ArgKind::None;                       ///< what argument it takes
    std::function<void(void* self, const Arg&)> call;  ///< runs it (argument already converted)
};

/// Everything registered about one type.
struct TypeDesc {
    std::string name;                                    ///< type name as content writes it
    std::type_index type = typeid(void);                 ///< C++ type
    std::vector<FieldDesc> fields;                       ///< design-time fields, in order
    std::vector<OpDesc> ops;                             ///< named operations, in order
    std::function<std::unique_ptr<Component>()> create;  ///< component factory (null for records)
    std::function<bool(const Component*)> isInstance;    ///< true when a component is of this type or derived
    bool hasUpdate = true;                               ///< the behaviour type overrides Update
    bool hasFixedUpdate = true;                          ///< ... FixedUpdate
    bool hasLateUpdate = true;                           ///< ... LateUpdate

    /// The field of that name, or null.
    const FieldDesc* FindField(std::string_view n) const;
    /// The operation of that name, or null.
    const OpDesc* FindOp(std::string_view n) const;
    /// Calls the operation on self after converting the argument; false when there is no such operation
    /// or the argument does not fit. Exceptions from the operation pass through (the caller guards).
    bool Call(void* self, std::string_view op, const Arg& arg, std::string* whyNot = nullptr) const;
};

// ---- field codecs: how a C++ field type reads from and writes to JSON ----

/// Specialise for a field type: static void Read(T&, const Json&, const ReadContext&) and
/// static Json Write(const T&, const WriteContext&).
template <class T, class = void>
struct FieldCodec;

/// Enumerations register their names once; content writes the name (or the number).
template <class E>
struct EnumNames {
    static std::vector<std::pair<std::string, int>>& Table() {
        static std::vector<std::pair<std::string, int>> table;
        return table;
    }
};

/// Registers the names of an enumeration for content and scripts.
template <class E>
void RegisterEnum(std::vector<std::pair<std::string, int>> names) {
    EnumNames<E>::Table() = std::move(names);
}

/// Name of an enumerator, or its number when unnamed.
template <class E>
std::string EnumToString(E value) {
    for (auto& [n, v] : EnumNames<E>::Table())
        if (v == static_cast<int>(value)) return n;
    return std::to_string(static_cast<int>(value));
}

template <class T>
class TypeInfo;

/// Plain records (configuration structs) describe themselves like components and read as JSON objects.
template <class T>
const TypeDesc& RecordDesc();

// ---- registration ----

namespace detail {
template <class T>
struct IsRoutine : std::false_type {};
template <>
struct IsRoutine<Routine> : std::true_type {};

template <class A>
constexpr ArgKind KindOf();
template <class A>
A ArgAs(const Arg& a);
void StartRoutineOn(void* behaviour, Routine&& r);
}  // namespace detail

/// The builder a type's Describe function fills.
template <class T>
class TypeInfo {
public:
    explicit TypeInfo(TypeDesc& desc) : desc_(desc) {}

    /// A design-time field.
    template <class F>
    TypeInfo& Field(std::string name, F T::*member) {
        FieldDesc f;
        f.name = std::move(name);
        f.typeName = typeid(F).name();
        f.read = [member](void* self, const Json& j, const ReadContext& ctx) {
            FieldCodec<F>::Read(Self(self)->*member, j, ctx);
        };
        f.write = [member](const void* self, const WriteContext& ctx) {
            return FieldCodec<F>::Write(Self(const_cast<void*>(self))->*member, ctx);
        };
        desc_.fields.push_back(std::move(f));
        return *this;
    }

    /// A named operation without argument; an operation returning Routine starts it on the behaviour.
    template <class R>
    TypeInfo& Op(std::string name, R (T::*method)()) {
        OpDesc op{std::move(name), ArgKind::None, nullptr};
        op.call = [method](void* self, const Arg&) { Invoke<R>(self, [&](T* t) { return (t->*method)(); }); };
        desc_.ops.push_back(std::move(op));
        return *this;
    }

    /// A named operation with one argument (float, int, bool, string, GameObject* or Ref<GameObject>).
    template <class R, class A>
    TypeInfo& Op(std::string name, R (T::*method)(A)) {
        using Plain = std::remove_cvref_t<A>;
        OpDesc op{std::move(name), detail::KindOf<Plain>(), nullptr};
        op.call = [method](void* self, const Arg& a) {
            Invoke<R>(self, [&](T* t) { return (t->*method)(detail::ArgAs<Plain>(a)); });
        };
        desc_.ops.push_back(std::move(op));
        return *this;
    }

    /// Takes over the fields and operations registered for a base type.
    template <class B>
    TypeInfo& Base() {
        static_assert(std::is_base_of_v<B, T>);
        TypeDesc base;
        TypeInfo<B> b(base);
        B::Describe(b);
        for (auto& f : base.fields) desc_.fields.push_back(f);
        for (auto& o : base.ops) desc_.ops.push_back(o);
        return *this;
    }

    /// The object behind a `self` pointer: components arrive as Component*, and T's Component base need not
    /// sit at the start of T (a game class may list an interface first).
    static T* Self(void* self) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(static_cast<Component*>(self));
        else
            return static_cast<T*>(self);
    }

private:
    template <class R, class Fn>
    static void Invoke(void* self, Fn&& fn) {
        T* t = Self(self);
        if constexpr (detail::IsRoutine<R>::value) {
            detail::StartRoutineOn(static_cast<Behaviour*>(t), fn(t));
        } else if constexpr (std::is_void_v<R>) {
            fn(t);
        } else {
            (void)fn(t);
        }
    }
    TypeDesc& desc_;
};

/// All registered component types and singletons.
class TypeRegistry {
public:
    /// Registers component type T under its name; T must have static Describe(TypeInfo<T>&).
    template <class T>
    TypeDesc& Register(std::string name) {
        TypeDesc& d = Add(std::move(name), typeid(T));
        TypeInfo<T> info(d);
        T::Describe(info);
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>) {
            d.create = [] { return std::unique_ptr<Component>(new T()); };
        }
        if constexpr (std::is_base_of_v<Component, T>) {
            d.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        }
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            // A name that still means Behaviour's own member was not overridden anywhere below it.
            d.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
            d.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>;
            d.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
        }
        return d;
    }

    /// Registers a process-wide object (a singleton) that scripts reach as @name.
    template <class T>
    void RegisterSingleton(std::string name, std::function<T*()> instance) {
        TypeDesc& d = Add(name, typeid(T));
        TypeInfo<T> info(d);
        T::Describe(info);
        singletons_[name] = Singleton{&d, [instance]() -> void* {
                                          if constexpr (std::is_base_of_v<Component, T>)
                                              return static_cast<Component*>(instance());
                                          else
                                              return instance();
                                      }};
    }

    /// The type of that name, or null.
    const TypeDesc* Find(std::string_view name) const;
    /// The registered type of exactly that C++ type, or null.
    const TypeDesc* Find(std::type_index type) const;
    /// The most derived registered type of a component (its own type).
    const TypeDesc* TypeOf(const Component& c) const;
    /// A singleton by name (without the @): its type and instance.
    std::pair<const TypeDesc*, void*> FindSingleton(std::string_view name) const;
    /// Every registered type, in registration order.
    const std::vector<std::unique_ptr<TypeDesc>>& All() const { return types_; }

private:
    TypeDesc& Add(std::string name, std::type_index type);
    struct Singleton {
        const TypeDesc* desc;
        std::function<void*()> instance;
    };
    std::vector<std::unique_ptr<TypeDesc>> types_;
    std::unordered_map<std::string, TypeDesc*> byName_;
    std::unordered_map<std::type_index, TypeDesc*> byType_;
    std::map<std::string, Singleton, std::less<>> singletons_;
};

/// The engine's registry (the one content and scripts use).
TypeRegistry& Types();

}  // namespace mm

#include "platform/core/FieldCodecs.h"
