/*
 * Builds object trees from the JSON of scenes and prefabs in two passes. The first creates
 * objects, adds components and reads fields, while codecs put off work that needs other objects;
 * the second, Resolve, runs that work once the file's roots and ids are known. Each scene file and
 * each prefab instance has a scope of its own, in which its ids and paths are looked up. The whole
 * build runs inside an engine batch that the constructor opens and Close ends; without Keep, Close
 * first destroys what was created.
 */
#include "platform/core/ContentBuilder.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <tuple>

#include "platform/core/ContentRead.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Prefab.h"

namespace mm::detail {
namespace {

std::string ReadString(const Json& j, const ReadContext& at) {
    ExpectType(j, j.is_string(), "a string", at);
    return j.get<std::string>();
}

void CheckName(const std::string& name, const ReadContext& at) {
    if (name.empty()) at.Fail("an object's name must not be empty");
    if (name.find('/') != std::string::npos)
        at.Fail("an object's name must not contain '/' (paths use it): \"" + name + "\"");
}

std::string FieldList(const TypeDesc& d) {
    if (d.fields.empty()) return d.name + " has no fields";
    std::string out = "fields of " + d.name + ": ";
    for (size_t i = 0; i < d.fields.size(); ++i) out += (i ? ", " : "") + d.fields[i].name;
    return out;
}

/// JSON path of the first value inside `root` (in document order) equal to `needle`; "" for root itself.
std::optional<std::string> FindValuePath(const Json& root, const Json& needle) {
    // Values are compared in full, and the path grows as the recursion returns. For {"a": ["x",
    // "y"]} and "y" the innermost call gives "", the array adds "/1" and the object adds "/a",
    // which makes "/a/1".
    if (root == needle) return std::string();
    if (root.is_array()) {
        for (size_t i = 0; i < root.size(); ++i)
            if (auto p = FindValuePath(root[i], needle)) return "/" + std::to_string(i) + *p;
    } else if (root.is_object()) {
        for (auto& [key, value] : root.items())
            if (auto p = FindValuePath(value, needle)) return "/" + key + *p;
    }
    return std::nullopt;
}

int ReadLayer(const Json& j, const ReadContext& at) {
    if (j.is_number_integer()) {
        // Read as 64 bits so that the range check sees the real number: 4294967296 is refused
        // here, where a 32-bit read could turn it into 0.
        const int64_t layer = j.get<int64_t>();
        if (layer < 0 || layer >= kLayerCount) at.Fail("layer " + std::to_string(layer) + " is not 0..31");
        return static_cast<int>(layer);
    }
    if (j.is_string()) {
        const int layer = LayerFromName(j.get<std::string>());
        if (layer < 0)
            at.Fail("unknown layer \"" + j.get<std::string>() +
                    "\" (expected a number 0..31 or one of: " + LayerNamesList() + ")");
        return layer;
    }
    // Fractions such as 2.5, booleans and null end here, and so does 3.0, which JSON parsing does
    // not class as an integer.
    at.Fail("expected a layer number or name, found " + JsonTypeName(j));
}

// Sets only the parts that are written. On a prefab instance the others keep the values the prefab
// gave them.
void ApplyTransform(Transform* t, const Json& j, const ReadContext& at) {
    ExpectType(j, j.is_object(), "an object {position, rotation, scale}", at);
    CheckKeys(j, at, "a transform", {"position", "rotation", "scale"});
    if (j.contains("position")) {
        Vector3 p;
        FieldCodec<Vector3>::Read(p, j.at("position"), at.Child("position"));
        t->SetLocalPosition(p);
    }
    if (j.contains("rotation")) {
        Quaternion q;
        FieldCodec<Quaternion>::Read(q, j.at("rotation"), at.Child("rotation"));
        t->SetLocalRotation(q);
    }
    if (j.contains("scale")) {
        Vector3 s;
        FieldCodec<Vector3>::Read(s, j.at("scale"), at.Child("scale"));
        t->SetLocalScale(s);
    }
}

void ReadEnabled(Component* comp, const Json& value, const ReadContext& at) {
    // Only behaviours have the flag, so a plain component with an "enabled" key is reported as a
    // content error.
    auto* b = dynamic_cast<Behaviour*>(comp);
    if (!b) at.Fail(comp->TypeName() + " is not a behaviour and has no \"enabled\" flag");
    bool on = true;
    FieldCodec<bool>::Read(on, value, at);
    b->SetEnabled(on);
}

}  // namespace

// The batch opened here must be closed by exactly one EndBatch, which Close takes care of. The
// scene has to outlive the builder.
ContentBuilder::ContentBuilder(Scene* scene) : engine_(Engine::Current()), scene_(scene) {
    engine_.BeginBatch();
}

// Covers the way out through an exception: unless Keep was called, the objects made so far are
// destroyed.
ContentBuilder::~ContentBuilder() {
    Close();
}

void ContentBuilder::Close() {
    // Makes a second call harmless, such as the destructor's after an explicit Close, so the batch
    // is not ended twice.
    if (closed_) return;
    closed_ = true;
    // Destroyed while the batch is still open: what was never kept never gets a single callback.
    if (!keep_)
        for (auto& ref : created_)
            if (GameObject* go = ref.Get()) engine_.DestroyImmediate(go);
    created_.clear();
    engine_.EndBatch();
}

// Callers hold the returned reference and contexts store its address while nested prefabs add more
// scopes, so scopes_ has to leave its elements in place when it grows.
ContentScope& ContentBuilder::NewScope(std::string file) {
    ContentScope& s = scopes_.emplace_back();
    s.file = std::move(file);
    return s;
}

// The context's functions hold this builder and the scope by pointer, so a context must not be
// used after the builder is gone.
ReadContext ContentBuilder::Context(ContentScope& scope, const std::string& path) {
    ReadContext ctx;
    ctx.file = scope.file;
    ctx.jsonPath = path;
    ContentScope* s = &scope;
    ctx.resolve = [this, s](const Json& reference) { return ResolveReference(*s, reference); };
    ctx.defer = [this, s](std::function<void()> fn) {
        // Each piece of work is stored with the field it came from, for error messages. Work put
        // off during Resolve takes over the field of the item that is running; otherwise it is the
        // field being read.
        s->deferred.emplace_back(std::move(fn), running_ ? *running_ : current_);
    };
    return ctx;
}

void ContentBuilder::BuildSceneFile(const Json& doc, const std::string& file) {
    ContentScope& scope = NewScope(file);
    const ReadContext at = Context(scope, "");
    ExpectType(doc, doc.is_object(), "a scene {\"objects\": [...]}", at);
    CheckKeys(doc, at, "a scene file", {"objects"});
    if (!doc.contains("objects")) at.Fail("a scene file needs \"objects\"");
    const Json& objects = doc.at("objects");
    ExpectType(objects, objects.is_array(), "an array of objects", at.Child("objects"));
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject* go = BuildEntry(objects[i], scope, "/objects/" + std::to_string(i), nullptr);
        // Recorded after the entry is built, so a prefab instance that was given a name is found
        // under that name.
        scope.roots.emplace_back(go->name, go);
    }
    // Runs after the last root is built, so a reference in the first object can name something in
    // the last one.
    Resolve(scope);
}

GameObject* ContentBuilder::BuildPrefab(const Prefab& prefab, Transform* parent) {
    // Marks the file as being built while its tree is made; BuildInstance searches this stack for
    // cycles.
    prefabStack_.push_back(prefab.path());
    ContentScope& scope = NewScope(prefab.path());
    GameObject* go = BuildEntry(prefab.object(), scope, "/object", parent);
    // Paths inside the prefab start with its root's name as the file gives it, whatever an instance calls it.
    scope.roots.emplace_back(go->name, go);
    // Done before an instance's name, header and overrides are applied, so the prefab's own
    // references see the tree as its file describes it.
    Resolve(scope);
    prefabStack_.pop_back();
    return go;
}

GameObject* ContentBuilder::BuildEntry(const Json& j, ContentScope& scope, const std::string& path, Transform* parent) {
    const ReadContext at = Context(scope, path);
    ExpectType(j, j.is_object(), "an object", at);
    // The "prefab" key alone decides which form an entry has, and with it which other keys are
    // allowed.
    return j.contains("prefab") ? BuildInstance(j, scope, path, parent) : BuildPlain(j, scope, path, parent);
}

GameObject* ContentBuilder::Create(const std::string& name, Transform* parent) {
    GameObject* go = engine_.CreateObject(name, scene_);
    // Noted right after creation, before later steps can throw, so a failed build can find and
    // destroy the object.
    created_.emplace_back(go);
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

// Checks the keys and the name before it creates anything, then applies the header, the components
// and the children in that order. The path grows with the nesting: the second child of the first
// scene object is built at /objects/0/children/1.
GameObject* ContentBuilder::BuildPlain(const Json& j, ContentScope& scope, const std::string& path, Transform* parent) {
    const ReadContext at = Context(scope, path);
    CheckKeys(j, at, "an object", {"name", "id", "tag", "layer", "active", "transform", "components", "children"});
    if (!j.contains("name")) at.Fail("an object needs a \"name\"");
    const std::string name = ReadString(j.at("name"), at.Child("name"));
    CheckName(name, at.Child("name"));
    GameObject* go = Create(name, parent);
    ApplyHeader(go, j, scope, at);
    if (j.contains("components")) BuildComponents(go, j.at("components"), scope, at.Child("components"));
    if (j.contains("children")) BuildChildren(go, j.at("children"), scope, path + "/children");
    return go;
}

// Builds and resolves the prefab in a scope of its own, then applies the instance's changes in the
// scope of the file that contains the instance. An "id" written here therefore belongs to the
// outer file and leaves the ids inside the prefab alone.
GameObject* ContentBuilder::BuildInstance(const Json& j, ContentScope& scope, const std::string& path,
                                          Transform* parent) {
    const ReadContext at = Context(scope, path);
    CheckKeys(j, at, "a prefab instance",
              {"prefab", "name", "id", "tag", "layer", "active", "transform", "overrides", "children"});
    const ReadContext pa = at.Child("prefab");
    const std::string file = ReadString(j.at("prefab"), pa);
    // Checked before loading, or a cycle would recurse without end. If a.json holds b.json and
    // b.json holds a.json, the stack is a, b when a comes up again, and the message reads "a.json
    // -> b.json -> a.json". Paths are compared as text.
    if (std::find(prefabStack_.begin(), prefabStack_.end(), file) != prefabStack_.end()) {
        std::string chain;
        for (auto& p : prefabStack_) chain += p + " -> ";
        pa.Fail("prefab instances form a cycle: " + chain + file);
    }
    std::shared_ptr<Prefab> prefab;
    // The prefab's own error becomes the text of an error at this instance, so the message shows
    // both places.
    try {
        prefab = Prefab::LoadAsset(file);
    } catch (const ContentError& e) {
        pa.Fail(e.what());
    }
    // Field records point into the prefab's JSON, so the prefab is held by the builder and not
    // just for this call.
    keepAlive_.push_back(prefab);
    GameObject* go = BuildPrefab(*prefab, parent);
    if (j.contains("name")) {
        const std::string name = ReadString(j.at("name"), at.Child("name"));
        CheckName(name, at.Child("name"));
        go->name = name;
    }
    ApplyHeader(go, j, scope, at);
    // Comes before the extra children are built, so an override path reaches the prefab's objects
    // but not a child added by this instance.
    if (j.contains("overrides")) ApplyOverrides(go, *prefab, j.at("overrides"), scope, at.Child("overrides"));
    if (j.contains("children")) BuildChildren(go, j.at("children"), scope, path + "/children");
    return go;
}

// Serves both plain objects and instances. Absent keys change nothing, which leaves an instance
// with the prefab's tag, layer, transform and active flag.
void ContentBuilder::ApplyHeader(GameObject* go, const Json& j, ContentScope& scope, const ReadContext& at) {
    if (j.contains("id")) RegisterId(scope, j.at("id"), at.Child("id"), go);
    if (j.contains("tag")) go->tag = ReadString(j.at("tag"), at.Child("tag"));
    if (j.contains("layer")) go->layer = ReadLayer(j.at("layer"), at.Child("layer"));
    if (j.contains("transform")) ApplyTransform(go->transform(), j.at("transform"), at.Child("transform"));
    if (j.contains("active")) {
        bool active = true;
        FieldCodec<bool>::Read(active, j.at("active"), at.Child("active"));
        go->SetActive(active);
    }
}

void ContentBuilder::BuildComponents(GameObject* go, const Json& list, ContentScope& scope, const ReadContext& at) {
    ExpectType(list, list.is_array(), "an array of components", at);
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        const ReadContext ca = at.Child(i);
        ExpectType(c, c.is_object(), "a component {\"type\": ..., fields}", ca);
        if (!c.contains("type")) ca.Fail("a component needs a \"type\"");
        const std::string type = ReadString(c.at("type"), ca.Child("type"));
        if (type == "Transform")
            ca.Child("type").Fail("the transform belongs to the object: write it under the object's \"transform\" key");
        const TypeDesc* desc = Types().Find(type);
        if (!desc) ca.Child("type").Fail("unknown component type \"" + type + "\"");
        // A type can be registered without being creatable; such a type is refused before the
        // component is added.
        if (!desc->create) ca.Child("type").Fail("\"" + type + "\" is not a component type");
        Component* comp = go->AddComponent(type);
        for (auto& [key, value] : c.items()) {
            // The keys "type", "id" and "enabled" are handled before fields are looked up, so a
            // registered field with one of these names cannot be set from here.
            if (key == "type") continue;
            if (key == "id") {
                RegisterId(scope, value, ca.Child("id"), comp);
            } else if (key == "enabled") {
                ReadEnabled(comp, value, ca.Child("enabled"));
            } else {
                const FieldDesc* f = desc->FindField(key);
                if (!f) ca.Child(key).Fail("unknown field \"" + key + "\" (" + FieldList(*desc) + ")");
                // The path is passed as text because ReadField both records it for later errors
                // and makes a new context from it.
                ReadField(*f, comp, value, scope, ca.jsonPath + "/" + key);
            }
        }
    }
}

void ContentBuilder::BuildChildren(GameObject* go, const Json& list, ContentScope& scope, const std::string& path) {
    ExpectType(list, list.is_array(), "an array of objects", Context(scope, path));
    for (size_t i = 0; i < list.size(); ++i)
        BuildEntry(list[i], scope, path + "/" + std::to_string(i), go->transform());
}

void ContentBuilder::ApplyOverrides(GameObject* go, const Prefab& prefab, const Json& list, ContentScope& scope,
                                    const ReadContext& at) {
    ExpectType(list, list.is_array(), "an array of overrides", at);
    // Component, field and entry index of the overrides handled so far, used to refuse a repeat
    // and to name the earlier entry.
    std::vector<std::tuple<Component*, std::string, size_t>> done;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& o = list[i];
        const ReadContext oa = at.Child(i);
        ExpectType(o, o.is_object(), "an override {path, component, field, value}", oa);
        CheckKeys(o, oa, "an override", {"path", "component", "field", "value"});
        for (const char* key : {"component", "field", "value"})
            if (!o.contains(key)) oa.Fail(std::string("an override needs \"") + key + "\"");

        // Without a path, or with an empty one, the override applies to the prefab's root.
        const std::string path = o.contains("path") ? ReadString(o.at("path"), oa.Child("path")) : std::string();
        GameObject* target = go;
        if (!path.empty()) {
            // The path starts below the root: "Panel/Ok" here, where a reference would write the
            // root's name in front.
            Transform* t = go->transform()->Find(path);
            if (!t) oa.Child("path").Fail("prefab \"" + prefab.path() + "\" has no child \"" + path + "\"");
            target = t->gameObject();
        }
        const std::string type = ReadString(o.at("component"), oa.Child("component"));
        const TypeDesc* named = Types().Find(type);
        // Asks for isInstance and not for create, as the type is only used to find a component; a
        // base type that cannot be created will do.
        if (!named || !named->isInstance) oa.Child("component").Fail("unknown component type \"" + type + "\"");
        Component* comp = target->GetComponent(type);
        if (!comp)
            oa.Child("component")
                .Fail((path.empty() ? std::string("the prefab's root") : "\"" + path + "\"") + " has no " + type +
                      " component");

        const std::string field = ReadString(o.at("field"), oa.Child("field"));
        // Overriding a field twice could leave the first value's references pointing into a replaced list.
        for (auto& [c, f, k] : done)
            if (c == comp && f == field)
                oa.Child("field").Fail("this field is already overridden by entry " + std::to_string(k));
        done.emplace_back(comp, field, i);

        if (field == "enabled") {
            ReadEnabled(comp, o.at("value"), oa.Child("value"));
            continue;
        }
        // The fields come from the component's real class, so an override that names a base type
        // can still set a field of the derived one. The named type is used only if the real class
        // is not registered.
        const TypeDesc* desc = Types().TypeOf(*comp);
        if (!desc) desc = named;
        const FieldDesc* f = desc->FindField(field);
        if (!f) oa.Child("field").Fail("unknown field \"" + field + "\" (" + FieldList(*desc) + ")");
        // Read in the scope of the file that holds the instance: references inside the value look
        // for ids and paths there, not in the prefab.
        ReadField(*f, comp, o.at("value"), scope, oa.jsonPath + "/value");
    }
}

void ContentBuilder::RegisterId(ContentScope& scope, const Json& id, const ReadContext& at, Object* target) {
    const std::string s = ReadString(id, at);
    if (s.empty()) at.Fail("an id must not be empty");
    if (s[0] == '#') at.Fail("write the id without '#' (a reference adds it: \"" + s + "\")");
    // Objects and components share one set of ids in a scope. try_emplace leaves an existing entry
    // as it is, so on a duplicate `it` still holds the first place for the message.
    auto [it, fresh] = scope.ids.try_emplace(s, ContentScope::IdEntry{target, at.jsonPath});
    if (!fresh) at.Fail("id \"" + s + "\" is already used at " + it->second.where);
}

void ContentBuilder::ReadField(const FieldDesc& f, void* self, const Json& value, ContentScope& scope,
                               const std::string& path) {
    // Must be set before the read, since the codec may fail a reference or put off work during it.
    // It keeps a pointer to the value, so the JSON has to stay alive until the scope is resolved.
    current_ = FieldSite{scope.file, path, &value};
    f.read(self, value, Context(scope, path));
}

void ContentBuilder::Resolve(ContentScope& scope) {
    // Clears running_ on return and on an exception; otherwise it would go on pointing at a loop
    // item that no longer exists.
    struct Reset {
        const FieldSite*& running;
        ~Reset() { running = nullptr; }
    } reset{running_};
    // The size is read again on each turn, so work added while the loop runs is done as well.
    for (size_t i = 0; i < scope.deferred.size(); ++i) {
        auto item = scope.deferred[i];  // a copy: the work may defer more and grow the list
        // Points into the local copy, which stays valid if the list reallocates during the call.
        running_ = &item.second;
        item.first();
    }
    scope.deferred.clear();
}

void ContentBuilder::FailReference(const Json& reference, const std::string& what) const {
    // The reference codec hands over only the reference itself; find it inside the field it came from so
    // the error names the exact element (a binding's target, a list entry).
    const FieldSite& site = running_ ? *running_ : current_;
    // For a field at /objects/0/components/1/onClick with the value [{"target": "Menu"}], the
    // reference "Menu" is found at /0/target, so the error names
    // /objects/0/components/1/onClick/0/target. If nothing equal is found, the field's own path is
    // used.
    std::string path = site.path;
    if (site.value)
        if (auto sub = FindValuePath(*site.value, reference)) path += *sub;
    throw ContentError(site.file + ":" + (path.empty() ? "/" : path) + ": reference " + reference.dump() + ": " + what);
}

// Turns a path, an "#id" or an object with "path" or "id" into an object and, where one is named,
// a component. The second value is null when only an object was asked for. Failures leave through
// FailReference, which throws.
std::pair<GameObject*, Component*> ContentBuilder::ResolveReference(ContentScope& scope, const Json& reference) {
    GameObject* go = nullptr;
    Component* comp = nullptr;
    auto byId = [&](std::string id) {
        // Ids are stored without "#", so both "#door" and "door" work in the object form.
        if (!id.empty() && id[0] == '#') id.erase(0, 1);
        auto it = scope.ids.find(id);
        if (it == scope.ids.end()) FailReference(reference, "no object or component has the id \"" + id + "\"");
        if (auto* g = dynamic_cast<GameObject*>(it->second.target)) {
            go = g;
        } else {
            // RegisterId is given only objects and components, so what is not a GameObject is a
            // component, and its object completes the result.
            comp = dynamic_cast<Component*>(it->second.target);
            go = comp->gameObject();
        }
    };
    auto byPath = [&](const std::string& path) {
        if (path.empty()) FailReference(reference, "an empty path (write null for no reference)");
        const size_t slash = path.find('/');
        // The part before the first slash picks the root: "Menu/Panel/Ok" looks for the root
        // "Menu" and then for "Panel/Ok" below it. Without a slash the whole text is the root's
        // name.
        const std::string first = path.substr(0, slash);
        // Roots may share a name. If the rest of the path is missing under one, the next root of
        // that name is tried, and the first full match wins.
        for (auto& [name, root] : scope.roots) {
            if (name != first) continue;
            Transform* t =
                slash == std::string::npos ? root->transform() : root->transform()->Find(path.substr(slash + 1));
            if (t) {
                go = t->gameObject();
                return;
            }
        }
        FailReference(reference, "no object at that path");
    };

    if (reference.is_string()) {
        const std::string s = reference.get<std::string>();
        if (!s.empty() && s[0] == '#')
            byId(s);
        else
            byPath(s);
        // The short form has no room for a type, so `comp` is set only if the id belongs to a
        // component.
        return {go, comp};
    }
    if (!reference.is_object())
        FailReference(reference, "expected a path, \"#id\" or {\"path\"|\"id\": ..., \"component\": ...}");
    for (auto& [key, value] : reference.items())
        if (key != "path" && key != "id" && key != "component")
            FailReference(reference, "unknown key \"" + key + "\" (expected: path, id, component)");
    const bool hasPath = reference.contains("path");
    // Equal flags mean that both keys are present or both are missing, and either case is an
    // error.
    if (hasPath == reference.contains("id"))
        FailReference(reference, "a reference names either a \"path\" or an \"id\"");
    const Json& key = reference.at(hasPath ? "path" : "id");
    if (!key.is_string())
        FailReference(reference, std::string("the ") + (hasPath ? "path" : "id") + " must be a string");
    if (hasPath)
        byPath(key.get<std::string>());
    else
        byId(key.get<std::string>());

    if (reference.contains("component")) {
        const Json& cj = reference.at("component");
        if (!cj.is_string()) FailReference(reference, "the component must be a type name");
        const std::string type = cj.get<std::string>();
        // Handled apart from the registered types because the object hands out its transform
        // directly. An id that names another component of the object is refused.
        if (type == "Transform") {
            if (comp && comp != go->transform())
                FailReference(reference, "the id names a " + comp->TypeName() + ", not a Transform");
            comp = go->transform();
        } else {
            const TypeDesc* d = Types().Find(type);
            if (!d || !d->isInstance) FailReference(reference, "unknown component type \"" + type + "\"");
            if (comp) {
                // The id has already chosen the component, so the type is only checked; a base
                // type of the component passes too.
                if (!d->isInstance(comp))
                    FailReference(reference, "the id names a " + comp->TypeName() + ", not a " + type);
            } else {
                // Nothing but the object is known so far, so the type selects the component on it.
                comp = go->GetComponent(type);
                if (!comp) FailReference(reference, go->Path() + " has no " + type + " component");
            }
        }
    }
    return {go, comp};
}

}  // namespace mm::detail
