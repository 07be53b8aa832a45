// The checks of references that load fine but cannot do their job in the game: a control that is an
// empty placeholder, a bar that cannot fill, an ad sequence labelled for another screen, a dropped
// pickup that some form can never touch. Each scene and prefab is built without running anything, the
// built objects are looked at, and every finding names the file and the JSON path it came from.
#include "app/ContentChecks.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "ads/DataHandler.h"
#include "gameplay/EnemyHealthManager.h"
#include "platform/core/Content.h"
#include "platform/core/ContentBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Vehicle.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace mm::app {
namespace {

// ---------------------------------------------------------------- what the game expects of its fields

// Fields the game fills as bars (it sets their fillAmount), by component type and JSON path inside the
// component: only a Filled image shows the amount.
struct BarField {
    const char* type;
    const char* path;
};
constexpr BarField kBarFields[] = {
    {"HealthManager", "/playerHealthSlider"},
    {"EnemyHealthManager", "/HB"},
    {"CountDown", "/FillImage"},
    {"VKR_LevelSelection", "/FillBar"},
    {"VKR_PlayerSelection", "/Selection_UI/Strength_Bar"},
    {"VKR_PlayerSelection", "/Selection_UI/Speed_Bar"},
    {"VKR_PlayerSelection", "/Selection_UI/Combo_Bar"},
    {"VKR_PlayerSelection", "/Selection_UI/Stamina_Bar"},
};

// Ad sequence indexes the screens pass to the sequencer. A screen's own index must pick a sequence
// labelled for that screen (the label is what the ad log prints and what the configuration's author
// set up for it); a loading interstitial's index picks the sequence labelled "Loading".
struct AdIndexField {
    const char* type;
    const char* field;
    const char* label;  // null: the label of the screen the component sits in
};
constexpr AdIndexField kAdIndexFields[] = {
    {"VKR_LevelSelection", "SequenceID", nullptr},
    {"VKR_LevelSelection", "LoadingSequenceID", "Loading"},
    {"VKR_PlayerSelection", "LoadingSequenceID", "Loading"},
    {"VKR_GameController", "SequenceID", nullptr},
};

// Drops of dead enemies: prefab fields of the gameplay scene's manager. A dead enemy leaves its drop
// kDropRaise above its own origin, which stands on the ground.
struct DropField {
    const char* type;
    const char* field;
};
constexpr DropField kDropFields[] = {{"GamePlayManager", "coin"}, {"GamePlayManager", "healthPack"}};
constexpr float kDropRaise = EnemyHealthManager::kDropRaise;
// Tags of what a form's WaterCollision collects.
constexpr const char* kPickupTags[] = {"Coin", "HealthPack"};

// ---------------------------------------------------------------- where built components came from

struct Site {
    std::string file;
    std::string path;
};

/// For one built file: where each component was written, and which fields prefab instances override.
struct Sites {
    std::unordered_map<const Component*, Site> components;
    std::map<std::pair<const Component*, std::string>, Site> overrides;
};

std::shared_ptr<Prefab> PrefabOf(const Json& entry) {
    if (!entry.contains("prefab") || !entry["prefab"].is_string()) return nullptr;
    try {
        return Prefab::LoadAsset(entry["prefab"].get<std::string>());
    } catch (const ContentError&) {
        return nullptr;  // the load check reports it
    }
}

// Children an entry's object has when built: those of its prefab first, then its own.
size_t BuiltChildCount(const Json& entry) {
    size_t n = 0;
    if (auto prefab = PrefabOf(entry)) n = BuiltChildCount(prefab->object());
    if (entry.contains("children") && entry["children"].is_array()) n += entry["children"].size();
    return n;
}

// Walks an entry's JSON beside the object built from it, the way the loader built it.
void MapEntry(const Json& j, GameObject* go, const std::string& file, const std::string& path, Sites& out) {
    if (!go || !j.is_object()) return;
    size_t firstChild = 0;
    if (auto prefab = PrefabOf(j)) {
        MapEntry(prefab->object(), go, prefab->path(), "/object", out);
        firstChild = BuiltChildCount(prefab->object());
        if (j.contains("overrides") && j["overrides"].is_array()) {
            const Json& list = j["overrides"];
            for (size_t i = 0; i < list.size(); ++i) {
                const Json& o = list[i];
                const std::string at = o.value("path", std::string());
                Transform* t = at.empty() ? go->transform() : go->transform()->Find(at);
                Component* c = t ? t->gameObject()->GetComponent(o.value("component", std::string())) : nullptr;
                if (c)
                    out.overrides[{c, o.value("field", std::string())}] = {
                        file, path + "/overrides/" + std::to_string(i) + "/value"};
            }
        }
    } else if (j.contains("components") && j["components"].is_array()) {
        const Json& list = j["components"];
        std::map<std::string, int> seen;
        for (size_t k = 0; k < list.size(); ++k) {
            const std::string type = list[k].value("type", std::string());
            int nth = seen[type]++;
            for (auto& c : go->components()) {
                if (c->TypeName() != type || nth-- > 0) continue;
                out.components[c.get()] = {file, path + "/components/" + std::to_string(k)};
                break;
            }
        }
    }
    if (j.contains("children") && j["children"].is_array()) {
        const Json& list = j["children"];
        for (size_t i = 0; i < list.size(); ++i) {
            const size_t index = firstChild + i;
            if (index >= static_cast<size_t>(go->transform()->childCount())) break;
            MapEntry(list[i], go->transform()->GetChild(static_cast<int>(index))->gameObject(), file,
                     path + "/children/" + std::to_string(i), out);
        }
    }
}

// ---------------------------------------------------------------- a field's value and its references

struct FieldRef {
    std::string path;  // inside the field's value ("" for the field itself, "/2" for a list entry)
    GameObject* go;
    Component* comp;  // null for a reference to an object
};

struct FieldValue {
    Json value;
    std::vector<FieldRef> refs;
};

constexpr const char* kRefMarker =
    "\x1f"
    "ref:";

void FindMarkers(const Json& j, const std::string& at, const std::vector<std::pair<GameObject*, Component*>>& found,
                 std::vector<FieldRef>& out) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s.rfind(kRefMarker, 0) == 0) {
            const size_t index = std::stoul(s.substr(std::char_traits<char>::length(kRefMarker)));
            out.push_back({at, found[index].first, found[index].second});
        }
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) FindMarkers(j[i], at + "/" + std::to_string(i), found, out);
    } else if (j.is_object()) {
        for (auto& [key, value] : j.items()) FindMarkers(value, at + "/" + key, found, out);
    }
}

// The field as content would write it, with every reference it holds and where in the value it sits.
FieldValue ReadBack(const FieldDesc& f, const Component* c) {
    std::vector<std::pair<GameObject*, Component*>> found;
    WriteContext ctx;
    ctx.reference = [&found](const GameObject* go, const Component* comp) {
        found.emplace_back(const_cast<GameObject*>(go), const_cast<Component*>(comp));
        return Json(kRefMarker + std::to_string(found.size() - 1));
    };
    FieldValue out;
    out.value = f.write(static_cast<const void*>(c), ctx);
    FindMarkers(out.value, "", found, out.refs);
    return out;
}

// ---------------------------------------------------------------- the checks

// A bare rectangle: nothing drawn, nothing to press, nothing inside.
bool IsEmptyPlaceholder(const GameObject& go) {
    if (!go.GetComponent<RectTransform>() || go.transform()->childCount() > 0) return false;
    for (auto& c : go.components())
        if (c.get() != go.transform() && !dynamic_cast<const RectTransform*>(c.get())) return false;
    return true;
}

std::string Metres(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

struct Span {
    float lo = std::numeric_limits<float>::infinity();
    float hi = -std::numeric_limits<float>::infinity();
    bool empty() const { return lo > hi; }
    void Add(float a, float b) {
        lo = std::min(lo, a);
        hi = std::max(hi, b);
    }
};

float LargestScale(const Transform& t) {
    const Vector3 s = t.lossyScale();
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

// Heights a collider covers in the world.
Span VerticalSpan(const Collider& c) {
    Span s;
    const Transform& t = *c.gameObject()->transform();
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        const Vector3 h = box->size() * 0.5f;
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 p =
                box->center() + Vector3{corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y, corner & 4 ? h.z : -h.z};
            const float y = t.TransformPoint(p).y;
            s.Add(y, y);
        }
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        const float y = t.TransformPoint(sphere->center()).y, r = sphere->radius() * LargestScale(t);
        s.Add(y - r, y + r);
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        Vector3 axis{};
        (capsule->direction() == 0 ? axis.x : capsule->direction() == 2 ? axis.z : axis.y) = 1;
        const float half = std::max(capsule->height() * 0.5f - capsule->radius(), 0.0f);
        const float r = capsule->radius() * LargestScale(t);
        const float a = t.TransformPoint(capsule->center() + axis * half).y;
        const float b = t.TransformPoint(capsule->center() - axis * half).y;
        s.Add(std::min(a, b) - r, std::max(a, b) + r);
    }
    return s;
}

// How high a form's body reaches above the ground it stands on: its solid colliders, standing on their
// lowest point or on its wheels at rest.
Span FormReach(const GameObject& form) {
    Span body;
    for (const Collider* c : form.GetComponentsInChildren<Collider>(true))
        if (c->enabled() && !c->isTrigger()) body.Add(VerticalSpan(*c).lo, VerticalSpan(*c).hi);
    if (body.empty()) return body;
    float ground = body.lo;
    for (const Vehicle* v : form.GetComponentsInChildren<Vehicle>(true))
        for (const VehicleWheel& w : v->wheels) {
            const Transform& t = *v->gameObject()->transform();
            const float hub = t.TransformPoint(w.position - Vector3{0, v->suspensionRestLength, 0}).y;
            ground = std::min(ground, hub - v->wheelRadius * LargestScale(t));
        }
    return Span{0, body.hi - ground};
}

// The heights a dropped pickup's trigger covers above the ground, as the game drops it: floating
// kDropRaise above the enemy's origin, or fallen to the ground when its body falls.
Span DropReach(GameObject& pickup) {
    pickup.transform()->SetPosition({0, kDropRaise, 0});
    Span trigger, solid;
    for (const Collider* c : pickup.GetComponentsInChildren<Collider>(true)) {
        if (!c->enabled()) continue;
        const Span s = VerticalSpan(*c);
        if (s.empty()) continue;
        (c->isTrigger() ? trigger : solid).Add(s.lo, s.hi);
    }
    const Rigidbody* body = pickup.GetComponent<Rigidbody>();
    if (!trigger.empty() && body && !body->isKinematic() && body->useGravity()) {
        const float rest = solid.empty() ? trigger.lo : std::min(solid.lo, trigger.lo);
        trigger = Span{trigger.lo - rest, trigger.hi - rest};
    }
    return trigger;
}

std::string Lower(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// An ad index found on a screen, judged once the ad configuration is known.
struct AdIndexUse {
    std::string where;  // file:path of the field
    std::string what;   // "VKR_LevelSelection.SequenceID"
    int index = 0;
    std::string label;  // the label it must have ("" when the screen has none)
};

class ReferenceChecker {
public:
    explicit ReferenceChecker(std::vector<std::string>& errors) : errors_(errors) {}

    // Builds the file (a scene of the build list, or a prefab) and looks at what it holds.
    void CheckFile(const std::string& file, const std::string& sceneName, bool prefab) {
        Scene scratch;
        scratch.name = sceneName;
        scratch.path = file;
        Sites sites;
        try {
            detail::ContentBuilder builder(&scratch);
            if (prefab) {
                auto asset = Prefab::LoadAsset(file);
                GameObject* root = builder.BuildPrefab(*asset, nullptr);
                MapEntry(asset->object(), root, asset->path(), "/object", sites);
            } else {
                const Json& doc = ContentJson(file);
                builder.BuildSceneFile(doc, file);
                const Json& objects = doc.at("objects");
                for (size_t i = 0; i < objects.size() && i < scratch.roots().size(); ++i)
                    MapEntry(objects[i], scratch.roots()[i], file, "/objects/" + std::to_string(i), sites);
            }
            std::vector<GameObject*> forms;
            std::vector<std::pair<std::string, std::string>> drops;  // where, prefab path
            for (GameObject* root : std::vector<GameObject*>(scratch.roots()))
                Visit(*root, sites, sceneName, !prefab, forms, drops);
            CheckDrops(builder, forms, drops);
        } catch (const ContentError&) {
            // a file that does not build is reported by the load check
        }
    }

    // Judges the ad indexes against the configuration the sequencer uses.
    void CheckAdIndexes() {
        if (handlerPath_.empty()) return;
        std::shared_ptr<Adq::DataHandler> config;
        try {
            config = Adq::DataHandler::LoadAsset(handlerPath_);
        } catch (const ContentError&) {
            return;  // its own load reports it
        }
        const auto& sequences = config->_scenes;
        auto labelOf = [&](size_t i) { return EnumToString(sequences[i]._scenes); };
        for (const AdIndexUse& use : adUses_) {
            if (use.index < 0 || static_cast<size_t>(use.index) >= sequences.size()) {
                Report(use.where, "ad",
                       use.what + " is ad sequence " + std::to_string(use.index) + ", outside " + handlerPath_ + " (" +
                           std::to_string(sequences.size()) + " sequences)");
                continue;
            }
            if (use.label.empty()) continue;
            const std::string label = labelOf(static_cast<size_t>(use.index));
            if (Lower(label) == Lower(use.label)) continue;
            std::string hint;
            for (size_t i = 0; i < sequences.size(); ++i)
                if (Lower(labelOf(i)) == Lower(use.label)) {
                    hint = " (\"" + labelOf(i) + "\" is sequence " + std::to_string(i) + ")";
                    break;
                }
            Report(use.where, "ad",
                   use.what + " is ad sequence " + std::to_string(use.index) + ", labelled \"" + label + "\" in " +
                       handlerPath_ + ", but it serves " + use.label + hint);
        }
    }

private:
    // One finding per place and kind: a prefab's fault shows once, however many scenes use the prefab.
    void Report(const std::string& place, const char* kind, std::string what) {
        if (reported_.insert(place + " " + kind).second) errors_.push_back(place + ": " + std::move(what));
    }

    // The screen label of a scene: the label named like the scene, whatever the letter case.
    static std::string ScreenLabel(const std::string& sceneName) {
        for (int i = 0; i <= static_cast<int>(Adq::Scenes::_Scenes::RewardedVideo); ++i) {
            const std::string label = EnumToString(static_cast<Adq::Scenes::_Scenes>(i));
            if (!sceneName.empty() && Lower(label) == Lower(sceneName)) return label;
        }
        return {};
    }

    void Visit(GameObject& go, const Sites& sites, const std::string& sceneName, bool scene,
               std::vector<GameObject*>& forms, std::vector<std::pair<std::string, std::string>>& drops) {
        for (auto& owned : go.components()) {
            const Component* c = owned.get();
            const auto site = sites.components.find(c);
            if (site == sites.components.end()) continue;  // made by the engine, not written in the file
            const TypeDesc* desc = Types().TypeOf(*c);
            if (!desc) continue;
            if (desc->name == "WaterCollision") forms.push_back(&go);
            for (const FieldDesc& f : desc->fields) {
                const auto overridden = sites.overrides.find({c, f.name});
                const Site& at = overridden != sites.overrides.end()
                                     ? overridden->second
                                     : Site{site->second.file, site->second.path + "/" + f.name};
                CheckField(*desc, f, c, at, sceneName, scene, drops);
            }
        }
        for (Transform* child : std::vector<Transform*>(go.transform()->children()))
            Visit(*child->gameObject(), sites, sceneName, scene, forms, drops);
    }

    void CheckField(const TypeDesc& desc, const FieldDesc& f, const Component* c, const Site& at,
                    const std::string& sceneName, bool scene, std::vector<std::pair<std::string, std::string>>& drops) {
        const FieldValue v = ReadBack(f, c);
        const std::string name = desc.name + "." + f.name;
        const std::string where = at.file + ":" + at.path;
        for (const FieldRef& r : v.refs) {
            // A prefab on its own may hold a stand-in where it has no such control (the robot outside the
            // town has no form switches); what counts is what a scene of the game ends up with.
            if (scene && !r.comp && r.go && IsEmptyPlaceholder(*r.go))
                Report(where + r.path, "placeholder",
                       name + " points at " + r.go->Path() +
                           ", an empty placeholder (a bare rectangle: no picture, no control, nothing inside)");
            for (const BarField& bar : kBarFields) {
                if (desc.name != bar.type || "/" + f.name + r.path != bar.path) continue;
                const auto* image = dynamic_cast<const Image*>(r.comp);
                if (image && image->type != ImageType::Filled)
                    Report(where + r.path, "bar",
                           name + " is a bar, but the image at " + r.go->Path() + " is " + EnumToString(image->type) +
                               ", not Filled: its fill never shows");
            }
        }
        for (const AdIndexField& ad : kAdIndexFields) {
            if (desc.name != ad.type || f.name != ad.field || !v.value.is_number_integer()) continue;
            AdIndexUse use{where, name, v.value.get<int>(), ad.label ? ad.label : ScreenLabel(sceneName)};
            adUses_.push_back(std::move(use));
        }
        if (desc.name == "AdqCaller" && f.name == "_handler" && v.value.is_string() && handlerPath_.empty())
            handlerPath_ = v.value.get<std::string>();
        for (const DropField& drop : kDropFields)
            if (desc.name == drop.type && f.name == drop.field && v.value.is_string())
                drops.emplace_back(where, v.value.get<std::string>());
    }

    void CheckDrops(detail::ContentBuilder& builder, const std::vector<GameObject*>& forms,
                    const std::vector<std::pair<std::string, std::string>>& drops) {
        if (forms.empty()) return;
        for (const auto& [where, path] : drops) {
            std::shared_ptr<Prefab> prefab;
            try {
                prefab = Prefab::LoadAsset(path);
            } catch (const ContentError&) {
                continue;
            }
            const std::string tag = prefab->object().value("tag", std::string());
            if (std::none_of(std::begin(kPickupTags), std::end(kPickupTags), [&](const char* t) { return tag == t; }))
                continue;
            GameObject* pickup = builder.BuildPrefab(*prefab, nullptr);
            const Span trigger = DropReach(*pickup);
            if (trigger.empty()) continue;
            std::string missed;
            for (GameObject* form : forms) {
                const Span reach = FormReach(*form);
                if (reach.empty() || (trigger.lo < reach.hi && trigger.hi > reach.lo)) continue;
                missed += (missed.empty() ? "" : ", ") + form->Path() + " (" + Metres(reach.lo) + "-" +
                          Metres(reach.hi) + " m)";
            }
            if (!missed.empty())
                Report(where, "drop",
                       "the drop " + path + " is a pickup whose trigger spans " + Metres(trigger.lo) + "-" +
                           Metres(trigger.hi) + " m above the ground where a dead enemy leaves it, out of reach of " +
                           missed);
        }
    }

    std::vector<std::string>& errors_;
    std::set<std::string> reported_;
    std::vector<AdIndexUse> adUses_;
    std::string handlerPath_;
};

}  // namespace

void CheckReferences(std::vector<std::string>& errors) {
    std::optional<Engine> own;
    if (!Engine::HasCurrent()) own.emplace();
    ReferenceChecker checker(errors);
    // Prefabs first, so a prefab's own fault names the objects as the prefab file does.
    std::vector<std::string> prefabs;
    std::error_code ec;
    const std::filesystem::path dir = ContentRoot() / "prefabs";
    if (std::filesystem::is_directory(dir, ec))
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec))
            if (e.is_regular_file() && e.path().extension() == ".json")
                prefabs.push_back(e.path().lexically_relative(ContentRoot()).generic_string());
    std::sort(prefabs.begin(), prefabs.end());
    for (const std::string& p : prefabs) checker.CheckFile(p, "", true);
    try {
        for (const BuildEntry& scene : LoadBuildList()) checker.CheckFile(scene.path, scene.name, false);
    } catch (const ContentError&) {
        // a broken build list is reported by the scene check
    }
    checker.CheckAdIndexes();
}

}  // namespace mm::app
