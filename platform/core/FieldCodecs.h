/*
 * Converts typed fields to and from content JSON, with one FieldCodec specialisation per kind of
 * field, chosen at compile time from the field's type. Read checks the JSON's type and then fills
 * the field in place, while Write returns the JSON for a value. Lists and records recurse into the
 * codecs of what they hold, and list elements get a child context of their own. References are the
 * exception to reading in one go: they are emptied at once and filled by a deferred step, so a
 * field must not move in between. The helpers at the end do the matching job for operation
 * arguments.
 */
#pragma once
// How each kind of field reads from and writes to content JSON. Included by Reflection.h.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"

namespace mm {

class GameObject;
class Component;

namespace detail {
std::string JsonTypeName(const Json& j);
// Returns nothing, so the codecs that go straight on to j.get count on it not coming back when ok
// is false.
void ExpectType(const Json& j, bool ok, const char* want, const ReadContext& ctx);
/// Reads a record described by `desc` from a JSON object (unknown keys are errors).
void ReadRecord(const TypeDesc& desc, void* self, const Json& j, const ReadContext& ctx);
Json WriteRecord(const TypeDesc& desc, const void* self, const WriteContext& ctx);
/// A reference written as JSON (path string, "#id", or {"path"|"id", "component"}); null when empty.
Json WriteReference(const GameObject* go, const Component* c, const WriteContext& ctx);
/// Loads (once, cached) a content asset by path with the given loader.
std::shared_ptr<void> LoadAssetCached(const std::string& path, std::type_index type,
                                      const std::function<std::shared_ptr<void>(const std::string&)>& load);
std::string AssetPathOf(const void* asset);
/// The object's components in order (none for null), for reference fields that name an object.
std::vector<Component*> ComponentsOf(GameObject* go);
/// The first component of type T on the object.
template <class T>
T* ComponentOf(GameObject* go) {
    // Matches by dynamic_cast, so a component derived from T counts too. A null object gives an
    // empty list and therefore null.
    for (Component* c : ComponentsOf(go))
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

// Holds when T has a static Describe that accepts a TypeInfo<T>&; this is what selects the record
// codec below.
template <class T>
concept Describable = requires(TypeInfo<T>& t) {
    T::Describe(t);
};
template <class T>
concept AssetType = requires(const std::string& p) {
    { T::LoadAsset(p) } -> std::convertible_to<std::shared_ptr<T>>;
};
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void Read(bool& v, const Json& j, const ReadContext& ctx) {
        detail::ExpectType(j, j.is_boolean(), "a boolean", ctx);
        v = j.get<bool>();
    }
    static Json Write(const bool& v, const WriteContext&) { return v; }
};

template <>
struct FieldCodec<int> {
    static void Read(int& v, const Json& j, const ReadContext& ctx) {
        // A float is accepted when the cast to int loses nothing: 3.0 reads as 3, while 3.5 is
        // refused because 3.5 != 3.
        bool ok =
            j.is_number_integer() || (j.is_number_float() && j.get<double>() == static_cast<int>(j.get<double>()));
        detail::ExpectType(j, ok, "an integer", ctx);
        v = j.is_number_integer() ? j.get<int>() : static_cast<int>(j.get<double>());
    }
    static Json Write(const int& v, const WriteContext&) { return v; }
};

template <>
struct FieldCodec<float> {
    static void Read(float& v, const Json& j, const ReadContext& ctx) {
        // Integers pass is_number as well, so 2 in the content reads as 2.0.
        detail::ExpectType(j, j.is_number(), "a number", ctx);
        v = j.get<float>();
    }
    static Json Write(const float& v, const WriteContext&) { return v; }
};

template <>
struct FieldCodec<double> {
    static void Read(double& v, const Json& j, const ReadContext& ctx) {
        detail::ExpectType(j, j.is_number(), "a number", ctx);
        v = j.get<double>();
    }
    static Json Write(const double& v, const WriteContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(std::string& v, const Json& j, const ReadContext& ctx) {
        detail::ExpectType(j, j.is_string(), "a string", ctx);
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v, const WriteContext&) { return v; }
};

/// Fixed-size float tuples: Vector2/3/4, Quaternion (written as Euler degrees [x,y,z] or [x,y,z,w]), Color.
template <>
struct FieldCodec<Vector2> {
    static void Read(Vector2& v, const Json& j, const ReadContext& ctx);
    static Json Write(const Vector2& v, const WriteContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vector3> {
    static void Read(Vector3& v, const Json& j, const ReadContext& ctx);
    static Json Write(const Vector3& v, const WriteContext&) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Quaternion> {
    static void Read(Quaternion& v, const Json& j, const ReadContext& ctx);
    // Always writes the four raw components, which is the [x,y,z,w] form, never Euler angles.
    static Json Write(const Quaternion& v, const WriteContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};
template <>
struct FieldCodec<Color> {
    static void Read(Color& v, const Json& j, const ReadContext& ctx);
    static Json Write(const Color& v, const WriteContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
};

/// Enumerations: the registered name, or the number.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(E& v, const Json& j, const ReadContext& ctx) {
        // A number is cast as it stands without a look at the table, so values that have no
        // registered name can be read back.
        if (j.is_number_integer()) {
            v = static_cast<E>(j.get<int>());
            return;
        }
        detail::ExpectType(j, j.is_string(), "an enumerator name or number", ctx);
        const std::string s = j.get<std::string>();
        for (auto& [n, val] : EnumNames<E>::Table())
            if (n == s) {
                v = static_cast<E>(val);
                return;
            }
        // Only reached when no name matched. The separator is left out before the first name, so A
        // and B are listed as "A, B".
        std::string names;
        for (auto& [n, val] : EnumNames<E>::Table()) names += (names.empty() ? "" : ", ") + n;
        ctx.Fail("unknown enumerator \"" + s + "\" (expected one of: " + names + ")");
    }
    static Json Write(const E& v, const WriteContext&) {
        // The first entry with the value wins when several names share it. A value without a name
        // is written as its number, which Read accepts.
        for (auto& [n, val] : EnumNames<E>::Table())
            if (val == static_cast<int>(v)) return n;
        return static_cast<int>(v);
    }
};

/// Lists: a JSON array of elements.
template <class T, class A>
struct FieldCodec<std::vector<T, A>> {
    static void Read(std::vector<T, A>& v, const Json& j, const ReadContext& ctx) {
        detail::ExpectType(j, j.is_array(), "an array", ctx);
        // Clearing before the resize makes every element start fresh, so a record element that
        // leaves out a field gets its default and not an old value. The full size is set before
        // any element is read because deferred references keep the address of their element, and
        // growing the list later would move it.
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // std::vector<bool> packs its elements and cannot hand out a bool&, so the value goes
            // through a local.
            if constexpr (std::is_same_v<T, bool>) {
                bool b = false;
                FieldCodec<bool>::Read(b, j[i], ctx.Child(i));
                v[i] = b;
            } else {
                FieldCodec<T>::Read(v[i], j[i], ctx.Child(i));
            }
        }
    }
    static Json Write(const std::vector<T, A>& v, const WriteContext& ctx) {
        Json out = Json::array();
        for (size_t i = 0; i < v.size(); ++i) {
            if constexpr (std::is_same_v<T, bool>)
                out.push_back(static_cast<bool>(v[i]));
            else
                out.push_back(FieldCodec<T>::Write(v[i], ctx));
        }
        return out;
    }
};

/// Plain records with their own Describe: a JSON object of their fields.
template <class T>
struct FieldCodec<T, std::enable_if_t<detail::Describable<T> && !std::is_base_of_v<Component, T>>> {
    // Types derived from Component do not match this codec even when they have a Describe; fields
    // name those through Ref instead.
    static void Read(T& v, const Json& j, const ReadContext& ctx) { detail::ReadRecord(RecordDesc<T>(), &v, j, ctx); }
    static Json Write(const T& v, const WriteContext& ctx) { return detail::WriteRecord(RecordDesc<T>(), &v, ctx); }
};

template <class T>
const TypeDesc& RecordDesc() {
    // Built on the first call for each T and kept for the rest of the run, so Describe runs once
    // per type and the returned reference stays valid.
    static const TypeDesc desc = [] {
        TypeDesc d;
        d.type = typeid(T);
        TypeInfo<T> info(d);
        T::Describe(info);
        return d;
    }();
    return desc;
}

/// References to objects or components: a path from the file's roots, "#localId", or
/// {"path": ..., "component": "Type"}; null for none. Resolved after the whole file exists.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& v, const Json& j, const ReadContext& ctx) {
        // Emptied first, so null content, or a reference that fails to resolve later, does not
        // leave the previous target in place.
        v = nullptr;
        if (j.is_null()) return;
        detail::ExpectType(j, j.is_string() || j.is_object(), "a reference (path, #id or object)", ctx);
        // The field is captured by reference and must stay alive at the same address until the
        // deferred step runs. The JSON and the context are copied, since the caller's may be gone
        // by then.
        ctx.defer([&v, j, ctx] {
            auto [go, comp] = ctx.resolve(j);
            if constexpr (std::is_same_v<T, GameObject>) {
                v = go;
            } else {
                // A component named by the reference is the only candidate: if it is not a T, the
                // read fails even if the object has a T elsewhere. The search for the first T is
                // used only when the reference gave just an object.
                T* target = comp ? dynamic_cast<T*>(comp) : nullptr;
                if (!target && !comp && go) target = detail::ComponentOf<T>(go);
                if (!target) ctx.Fail("the referenced object has no component of the field's type");
                v = target;
            }
        });
    }
    static Json Write(const Ref<T>& v, const WriteContext& ctx) {
        // An empty reference is written as null, which Read turns back into an empty one.
        T* t = v.Get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            return detail::WriteReference(t, nullptr, ctx);
        else
            return detail::WriteReference(t->gameObject(), t, ctx);
    }
};

/// Content assets (prefabs, clips, materials, ...): a path under the content folder; null for none.
/// An asset type provides static std::shared_ptr<T> LoadAsset(const std::string& path), which throws
/// ContentError on a bad file.
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<detail::AssetType<T>>> {
    static void Read(std::shared_ptr<T>& v, const Json& j, const ReadContext& ctx) {
        v = nullptr;
        if (j.is_null()) return;
        detail::ExpectType(j, j.is_string(), "an asset path", ctx);
        try {
            // The cache hands back shared_ptr<void>, so the cast is right only because the loader
            // makes a T and typeid(T) goes along with the path in the request.
            v = std::static_pointer_cast<T>(
                detail::LoadAssetCached(j.get<std::string>(), typeid(T),
                                        [](const std::string& p) { return std::shared_ptr<void>(T::LoadAsset(p)); }));
        } catch (const ContentError& e) {
            // Reports the loader's message through this field's context. Other exception types
            // pass through unchanged.
            ctx.Fail(e.what());
        }
    }
    static Json Write(const std::shared_ptr<T>& v, const WriteContext&) {
        if (!v) return nullptr;
        return detail::AssetPathOf(v.get());
    }
};

namespace detail {
// Matches exact types only: a double or a const reference stops the build. The assert's condition
// depends on A so that it fires only when that branch is instantiated.
template <class A>
constexpr ArgKind KindOf() {
    if constexpr (std::is_same_v<A, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<A, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<A, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<A, std::string>)
        return ArgKind::String;
    else if constexpr (std::is_same_v<A, GameObject*> || std::is_same_v<A, Ref<GameObject>>)
        return ArgKind::Object;
    else
        static_assert(sizeof(A) == 0, "operations take float, int, bool, std::string or a game object");
}
// Takes the value only if the argument holds exactly that type and converts nothing: asking for
// float when it holds the int 3 gives 0, not 3. Callers therefore convert to the operation's
// declared kind first, as GameObject::Deliver does. An object argument is stored as a Ref, hence
// the separate branch for GameObject*.
template <class A>
A ArgAs(const Arg& a) {
    if constexpr (std::is_same_v<A, GameObject*>) {
        auto* r = std::get_if<Ref<GameObject>>(&a);
        return r ? r->Get() : nullptr;
    } else {
        auto* v = std::get_if<A>(&a);
        return v ? *v : A{};
    }
}
}  // namespace detail

}  // namespace mm
