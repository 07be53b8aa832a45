/*
 * Holds the lookup side of reflection: the registry maps names and C++ types to descriptions, and
 * a description finds its fields and operations by name. Content reading enters at ReadRecord,
 * which hands each JSON value to the matching field's reader along with a context extended by that
 * key, so a fault deep inside reports its full path. WriteRecord walks the same field list in the
 * other direction. The registry and the asset cache are process-wide, and neither takes a lock.
 */
#include "platform/core/Reflection.h"

#include <unordered_map>

#include "platform/core/ContentRead.h"
#include "platform/core/GameObject.h"

namespace mm {

// Copies the whole context, callbacks included, so siblings don't see each other's path. From
// "/objects", Child("0") and Child(size_t 0) both give "/objects/0".
ReadContext ReadContext::Child(std::string_view key) const {
    ReadContext c = *this;
    c.jsonPath += "/";
    c.jsonPath += key;
    return c;
}

ReadContext ReadContext::Child(size_t index) const {
    ReadContext c = *this;
    c.jsonPath += "/" + std::to_string(index);
    return c;
}

const FieldDesc* TypeDesc::FindField(std::string_view n) const {
    // The first registration of a name wins here, the reverse of FindOp.
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpDesc* TypeDesc::FindOp(std::string_view n) const {
    // Later registrations (a derived type's own) win over inherited ones of the same name.
    for (auto it = ops.rbegin(); it != ops.rend(); ++it)
        if (it->name == n) return &*it;
    return nullptr;
}

// The argument is converted before the operation runs, so a mismatch returns false with self
// untouched. whyNot may be null and is written only on failure.
bool TypeDesc::Call(void* self, std::string_view op, const Arg& arg, std::string* whyNot) const {
    const OpDesc* o = FindOp(op);
    if (!o) {
        if (whyNot) *whyNot = name + " has no operation " + std::string(op);
        return false;
    }
    auto converted = ConvertArg(arg, o->arg);
    if (!converted) {
        if (whyNot) *whyNot = name + "." + o->name + " takes " + ArgKindName(o->arg) + ", not " + ArgToString(arg);
        return false;
    }
    o->call(self, *converted);
    return true;
}

TypeDesc& TypeRegistry::Add(std::string name, std::type_index type) {
    if (auto it = byName_.find(name); it != byName_.end()) {
        // Registering again (each test registers its folders) starts the description afresh.
        TypeDesc& d = *it->second;
        // The description is emptied in place rather than replaced, because singletons_ and
        // byType_ hold its address. Describe appends, so leftover entries would show up twice.
        d.fields.clear();
        d.ops.clear();
        // The name may now stand for another C++ type: the old one must not find this description.
        if (auto old = byType_.find(d.type); old != byType_.end() && old->second == &d) byType_.erase(old);
        d.create = nullptr;
        d.isInstance = nullptr;
        d.type = type;
        byType_[type] = &d;
        return d;
    }
    auto d = std::make_unique<TypeDesc>();
    d->name = name;
    d->type = type;
    // types_ owns the description through a unique_ptr, so this address stays valid when the
    // vector grows.
    TypeDesc* raw = d.get();
    types_.push_back(std::move(d));
    byName_[name] = raw;
    byType_[type] = raw;
    return *raw;
}

const TypeDesc* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeDesc* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeDesc* TypeRegistry::TypeOf(const Component& c) const {
    // typeid on a polymorphic reference gives the runtime type. The match is exact: an
    // unregistered class derived from a registered one yields null.
    return Find(std::type_index(typeid(c)));
}

std::pair<const TypeDesc*, void*> TypeRegistry::FindSingleton(std::string_view name) const {
    auto it = singletons_.find(name);
    if (it == singletons_.end()) return {nullptr, nullptr};
    // The instance is asked for at each lookup, not stored at registration.
    return {it->second.desc, it->second.instance()};
}

TypeRegistry& Types() {
    static TypeRegistry registry;
    return registry;
}

namespace detail {

std::string JsonTypeName(const Json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a boolean";
    // Must come before is_number, which is true for integers as well.
    if (j.is_number_integer()) return "an integer";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "an array";
    return "an object";
}

void ExpectType(const Json& j, bool ok, const char* want, const ReadContext& ctx) {
    if (!ok) ctx.Fail(std::string("expected ") + want + ", found " + JsonTypeName(j));
}

void ReadRecord(const TypeDesc& desc, void* self, const Json& j, const ReadContext& ctx) {
    ExpectType(j, j.is_object(), "an object", ctx);
    std::vector<std::string_view> names;
    names.reserve(desc.fields.size());
    for (const FieldDesc& f : desc.fields) names.push_back(f.name);
    CheckKeys(j, ctx, {}, names);
    // FindField's result is dereferenced unchecked, so CheckKeys has to reject unknown keys first.
    // Fields are set in the order of the JSON, and those it omits keep their current value.
    for (auto& [key, value] : j.items()) desc.FindField(key)->read(self, value, ctx.Child(key));
}

Json WriteRecord(const TypeDesc& desc, const void* self, const WriteContext& ctx) {
    Json out = Json::object();
    for (auto& f : desc.fields) out[f.name] = f.write(self, ctx);
    return out;
}

Json WriteReference(const GameObject* go, const Component* c, const WriteContext& ctx) {
    if (ctx.reference) return ctx.reference(go, c);
    if (!c) return go->Path();
    return Json{{"path", go->Path()}, {"component", c->TypeName()}};
}

namespace {
// byKey shares ownership of each asset and entries are never removed, so an address in paths can't
// be reused by another object.
struct AssetCache {
    std::unordered_map<std::string, std::shared_ptr<void>> byKey;
    std::unordered_map<const void*, std::string> paths;
};
AssetCache& Cache() {
    static AssetCache cache;
    return cache;
}
}  // namespace

std::shared_ptr<void> LoadAssetCached(const std::string& path, std::type_index type,
                                      const std::function<std::shared_ptr<void>(const std::string&)>& load) {
    AssetCache& c = Cache();
    // The type is part of the key because the stored pointer is void: one path loaded as two types
    // must give two entries.
    const std::string key = std::string(type.name()) + "|" + path;
    if (auto it = c.byKey.find(key); it != c.byKey.end()) return it->second;
    std::shared_ptr<void> asset = load(path);
    if (!asset) throw ContentError("asset \"" + path + "\" could not be loaded");
    // Stored only after load succeeds, so a failed load is tried again next time. The key is
    // looked up afresh because load may itself add entries to the cache.
    c.byKey[key] = asset;
    c.paths[asset.get()] = path;
    return asset;
}

std::string AssetPathOf(const void* asset) {
    auto& p = Cache().paths;
    auto it = p.find(asset);
    return it == p.end() ? std::string() : it->second;
}

}  // namespace detail

namespace {
// Fills out element by element and throws at the first bad one. Callers pass a local array, so
// their target keeps its old value on a fault.
void ReadFloats(float* out, size_t n, const Json& j, const ReadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() != n)
        ctx.Fail(std::string("expected ") + what + " (an array of " + std::to_string(n) + " numbers)");
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) ctx.Child(i).Fail("expected a number, found " + detail::JsonTypeName(j[i]));
        out[i] = j[i].get<float>();
    }
}
}  // namespace

void FieldCodec<Vector2>::Read(Vector2& v, const Json& j, const ReadContext& ctx) {
    float f[2];
    ReadFloats(f, 2, j, ctx, "a 2D vector");
    v = {f[0], f[1]};
}

void FieldCodec<Vector3>::Read(Vector3& v, const Json& j, const ReadContext& ctx) {
    float f[3];
    ReadFloats(f, 3, j, ctx, "a 3D vector");
    v = {f[0], f[1], f[2]};
}

void FieldCodec<Quaternion>::Read(Quaternion& v, const Json& j, const ReadContext& ctx) {
    // Content writes rotations as Euler degrees [x, y, z]; [x, y, z, w] is a quaternion.
    if (j.is_array() && j.size() == 4) {
        float f[4];
        ReadFloats(f, 4, j, ctx, "a quaternion");
        v = Quaternion{f[0], f[1], f[2], f[3]}.normalized();
        return;
    }
    float f[3];
    ReadFloats(f, 3, j, ctx, "Euler angles in degrees");
    v = Quaternion::Euler(f[0], f[1], f[2]);
}

void FieldCodec<Color>::Read(Color& v, const Json& j, const ReadContext& ctx) {
    if (j.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string s = j.get<std::string>();
        auto hex = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
        // This check must pass before hex runs, since stoi throws on non-digits and accepts signs
        // and spaces. "#ff8000" gives 255/255 = 1, 128/255 = about 0.5, 0, and alpha 1.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            v = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
            return;
        }
        ctx.Fail("expected a colour \"#rrggbb[aa]\" or [r, g, b(, a)], found \"" + s + "\"");
    }
    if (j.is_array() && j.size() == 3) {
        float f[3];
        ReadFloats(f, 3, j, ctx, "a colour");
        v = {f[0], f[1], f[2], 1.0f};
        return;
    }
    // Everything that is neither a string nor a three-element array ends here, so a wrong shape is
    // reported as needing 4 numbers. Array components are taken as written, without scaling or
    // clamping.
    float f[4];
    ReadFloats(f, 4, j, ctx, "a colour");
    v = {f[0], f[1], f[2], f[3]};
}

}  // namespace mm
