/*
 * Loads prefab files and makes live copies, both of prefabs and of objects that already exist.
 * Loading parses the JSON, checks its shape and, when an engine is current, builds it once in a
 * scratch scene so content errors surface early. Copying a live object first writes its subtree as
 * JSON and then builds from that, so both routes go through ContentBuilder. In both, any pose is
 * set before Keep and Close.
 */
#include "platform/core/Prefab.h"

#include <unordered_map>

#include "platform/core/Content.h"
#include "platform/core/ContentBuilder.h"
#include "platform/core/ContentRead.h"
#include "platform/core/Engine.h"

namespace mm {
namespace {

/// Prefabs being checked right now, so one that refers to itself gets itself instead of recursing.
std::unordered_map<std::string, std::shared_ptr<Prefab>>& Loading() {
    static std::unordered_map<std::string, std::shared_ptr<Prefab>> loading;
    return loading;
}

/// Writes a live subtree in the content format. Every object and component of the subtree gets a local
/// id, so references inside it point into the copy; anything outside gets an id of its own that the
/// build maps straight back to the original target.
class CopyWriter {
public:
    // Numbers the whole subtree before anything is written, since a field may refer to an object
    // that comes later in the walk; unnumbered, it would be taken for an outside target.
    explicit CopyWriter(GameObject* root) { Number(root); }

    Json Write(GameObject* go) {
        WriteContext ctx;
        ctx.reference = [this](const GameObject* g, const Component* c) { return Reference(g, c); };
        const Transform* t = go->transform();
        const Quaternion r = t->localRotation();
        Json j{{"name", go->name},
               {"id", ids_.at(go)},
               {"tag", go->tag},
               {"layer", go->layer},
               {"active", go->activeSelf()},
               {"transform",
                {{"position", FieldCodec<Vector3>::Write(t->localPosition(), ctx)},
                 {"rotation", Json::array({r.x, r.y, r.z, r.w})},
                 {"scale", FieldCodec<Vector3>::Write(t->localScale(), ctx)}}}};
        Json components = Json::array();
        for (const auto& owned : go->components()) {
            const Component* c = owned.get();
            if (c == t) continue;
            const TypeDesc* d = Types().TypeOf(*c);
            // CloneObject writes before it makes a builder, so a component that can't be copied
            // stops the copy before anything is built.
            if (!d || !d->create)
                throw ContentError("cannot copy " + go->Path() + ": its component " +
                                   (d ? d->name : std::string(typeid(*c).name())) +
                                   " is not a registered component type");
            Json cj{{"type", d->name}, {"id", ids_.at(c)}};
            if (auto* b = dynamic_cast<const Behaviour*>(c)) cj["enabled"] = b->enabled();
            for (const FieldDesc& f : d->fields) cj[f.name] = f.write(c, ctx);
            components.push_back(std::move(cj));
        }
        j["components"] = std::move(components);
        Json children = Json::array();
        for (Transform* child : t->children()) children.push_back(Write(child->gameObject()));
        j["children"] = std::move(children);
        return j;
    }

    /// Local id given to an object or component of the subtree (a transform has its object's).
    const std::string& IdOf(const Object* o) const { return ids_.at(o); }
    /// Targets outside the subtree with the ids the copy refers to them by.
    const std::vector<std::pair<std::string, Object*>>& externals() const { return externals_; }

private:
    // One counter serves both prefixes, depth first: a root with one component besides its
    // transform and one child gets o1, c2 and o3.
    void Number(GameObject* go) {
        const std::string id = "o" + std::to_string(++count_);
        ids_[go] = id;
        ids_[go->transform()] = id;  // a reference to the transform is written as one to its object
        for (const auto& c : go->components())
            if (c.get() != go->transform()) ids_[c.get()] = "c" + std::to_string(++count_);
        for (Transform* child : go->transform()->children()) Number(child->gameObject());
    }

    // Writes a reference as "#" plus an id. An outside target enters externals_ on first sight and
    // keeps its id, so two fields naming the same first outsider both write "#x1".
    Json Reference(const GameObject* go, const Component* c) {
        const Object* target = c ? static_cast<const Object*>(c) : go;
        if (auto it = ids_.find(target); it != ids_.end()) return "#" + it->second;
        auto [it, fresh] = externalIds_.try_emplace(target, "x" + std::to_string(externals_.size() + 1));
        if (fresh) externals_.emplace_back(it->second, const_cast<Object*>(target));
        return "#" + it->second;
    }

    std::unordered_map<const Object*, std::string> ids_;
    std::unordered_map<const Object*, std::string> externalIds_;
    std::vector<std::pair<std::string, Object*>> externals_;
    int count_ = 0;
};

}  // namespace

std::shared_ptr<Prefab> Prefab::LoadAsset(const std::string& path) {
    auto prefab = std::static_pointer_cast<Prefab>(detail::LoadAssetCached(path, typeid(Prefab), &Prefab::Load));
    // A prefab whose trial build failed still carries its message, so one handed back here throws
    // instead of being returned.
    if (!prefab->error_.empty()) throw ContentError(prefab->error_);
    return prefab;
}

std::shared_ptr<void> Prefab::Load(const std::string& path) {
    if (auto it = Loading().find(path); it != Loading().end()) return it->second;
    Json doc = LoadContentJson(path);
    ReadContext ctx;
    ctx.file = path;
    detail::ExpectType(doc, doc.is_object(), "a prefab {\"object\": {...}}", ctx);
    CheckKeys(doc, ctx, "a prefab file", {"object"});
    if (!doc.contains("object")) ctx.Fail("a prefab file needs \"object\"");
    detail::ExpectType(doc.at("object"), doc.at("object").is_object(), "an object", ctx.Child("object"));

    std::shared_ptr<Prefab> prefab(new Prefab(path, std::move(doc)));
    if (!Engine::HasCurrent()) return prefab;  // no engine (tools): parsed and shaped, not built
    // Build it once where nothing sees it; the batch never closes on it, so no game code runs.
    Loading()[path] = prefab;
    // Takes the entry out on return and on a throw alike; a leftover would make later loads of
    // this path skip the check.
    struct Done {
        const std::string& path;
        ~Done() { Loading().erase(path); }
    } done{path};
    try {
        Scene scratch;
        scratch.name = path;
        detail::ContentBuilder builder(&scratch);
        builder.BuildPrefab(*prefab, nullptr);
    } catch (const ContentError& e) {
        // Nested content may already hold this prefab through Loading(), so the message stays on
        // the object as well as being thrown.
        prefab->error_ = e.what();
        throw;
    }
    return prefab;
}

namespace detail {

// position and rotation come as a pair, both set or both null, because rotation is read whenever
// position is set. With null, the pose built from the prefab stays.
GameObject* InstantiatePrefab(const Prefab& prefab, const Vector3* position, const Quaternion* rotation,
                              Transform* parent) {
    if (!prefab.error().empty()) throw ContentError(prefab.error());
    ContentBuilder builder(Engine::Current().activeScene());
    GameObject* go = builder.BuildPrefab(prefab, parent);
    // Done before Close, so game code run by the closing batch finds the object in place.
    if (position) go->transform()->SetPositionAndRotation(*position, *rotation);
    builder.Keep();
    builder.Close();
    return go;
}

// Copies original with its whole subtree and returns the new root plus the counterpart of
// component, or null when none was asked for. component must lie in that subtree, or IdOf throws
// std::out_of_range.
std::pair<GameObject*, Component*> CloneObject(GameObject* original, const Component* component,
                                               const Vector3* position, const Quaternion* rotation, Transform* parent) {
    if (!original) throw MissingReference("Instantiate: the original is null");
    CopyWriter writer(original);
    Json doc = writer.Write(original);
    doc["name"] = original->name + "(Clone)";
    // Without a given pose the copy takes the original's world pose, not its local one: a child at
    // local (1, 0, 0) under an unrotated, unscaled parent at (5, 0, 0) is copied to (6, 0, 0).
    const Vector3 worldPosition = position ? *position : original->transform()->position();
    const Quaternion worldRotation = rotation ? *rotation : original->transform()->rotation();

    ContentBuilder builder(Engine::Current().activeScene());
    ContentScope& scope = builder.NewScope("(copy of " + original->Path() + ")");
    // Outside ids must be in the scope before Resolve, so that "#x1" leads back to the original
    // target.
    for (auto& [id, target] : writer.externals()) scope.ids[id] = ContentScope::IdEntry{target, "(outside the copy)"};
    GameObject* go = builder.BuildEntry(doc, scope, "", parent);
    scope.roots.emplace_back(go->name, go);
    builder.Resolve(scope);
    go->transform()->SetPositionAndRotation(worldPosition, worldRotation);

    Component* copy = nullptr;
    if (component) {
        Object* target = scope.ids.at(writer.IdOf(component)).target;
        // A transform shares its object's id, so the target found is the GameObject, and the
        // transform has to be fetched from it.
        if (dynamic_cast<const Transform*>(component))
            copy = static_cast<GameObject*>(target)->transform();
        else
            copy = static_cast<Component*>(target);
    }
    builder.Keep();
    builder.Close();
    return {go, copy};
}

}  // namespace detail

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    return detail::InstantiatePrefab(prefab, &position, &rotation, parent);
}

GameObject* Instantiate(const Prefab& prefab) {
    return detail::InstantiatePrefab(prefab, nullptr, nullptr, nullptr);
}

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    if (!prefab) throw MissingReference("Instantiate: the prefab is not set");
    return detail::InstantiatePrefab(*prefab, &position, &rotation, parent);
}

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab) {
    if (!prefab) throw MissingReference("Instantiate: the prefab is not set");
    return detail::InstantiatePrefab(*prefab, nullptr, nullptr, nullptr);
}

GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    return detail::CloneObject(original, nullptr, &position, &rotation, parent).first;
}

// Passes no pose and no parent: the copy takes the original's world pose but is not put under the
// original's parent.
GameObject* Instantiate(GameObject* original) {
    return detail::CloneObject(original, nullptr, nullptr, nullptr, nullptr).first;
}

}  // namespace mm
