/*
 * Gathers faults in the content as text lines in one vector, so a single run can report many of
 * them. CheckGameContent tries the three configuration files, then walks the JSON of each scene in
 * the build list for badly named level buttons, and last lets CheckReferences add its findings.
 * The button check works on the raw JSON and builds no objects, so it resolves references itself
 * through ReferencedName.
 */
#include "app/ContentChecks.h"

#include <filesystem>

#include "menus/MenuScreen.h"
#include "platform/core/Content.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputConfig.h"
#include "platform/navigation/NavigationConfig.h"
#include "platform/physics/PhysicsWorld.h"

namespace mm::app {
namespace {

// A configuration file that is absent is fine (its defaults hold); one that is there must read.
template <class Loader>
void CheckConfig(const std::string& relPath, Loader load, std::vector<std::string>& errors) {
    if (!ContentFileExists(relPath)) return;
    try {
        // What load returns is dropped; only a ContentError counts as a finding, and other
        // exceptions pass through to the caller.
        load(ContentFile(relPath), relPath);
    } catch (const ContentError& e) {
        errors.push_back(e.what());
    }
}

// The object a reference in a scene file names: its last path part, or the object carrying a local id.
std::string ReferencedName(const Json& ref, const Json& objects) {
    std::string path;
    if (ref.is_string())
        path = ref.get<std::string>();
    else if (ref.is_object() && ref.contains("path") && ref["path"].is_string())
        path = ref["path"].get<std::string>();
    // "Canvas/Levels/7" gives "7". With no slash, npos + 1 wraps to 0 and the whole text is the
    // name. A reference of another shape leaves the path empty and yields an empty name.
    if (path.empty() || path[0] != '#') return path.substr(path.find_last_of('/') + 1);

    const std::string id = path.substr(1);
    std::string found;
    // The lambda receives itself as `self` because it cannot name itself to recurse into children.
    auto search = [&](auto& self, const Json& list) -> void {
        if (!list.is_array()) return;
        for (const Json& o : list) {
            if (!o.is_object()) continue;
            bool mine = o.value("id", std::string()) == id;
            // An id may sit on a component, in which case the object that owns the component
            // supplies the name.
            if (o.contains("components") && o["components"].is_array())
                for (const Json& c : o["components"])
                    if (c.is_object() && c.value("id", std::string()) == id) mine = true;
            // The search goes on after a match, so if an id occurs twice the later object in
            // document order wins.
            if (mine && o.contains("name") && o["name"].is_string()) found = o["name"].get<std::string>();
            if (o.contains("children")) self(self, o["children"]);
        }
    };
    search(search, objects);
    return found;
}

// Level buttons are numbered by their object names, so each must be a decimal number.
void CheckLevelButtons(const BuildEntry& scene, std::vector<std::string>& errors) {
    Json doc;
    try {
        doc = LoadContentJson(scene.path);
    } catch (const ContentError&) {
        return;  // the scene check has reported it
    }
    // The two branches make this a temporary copy, kept alive by the const reference. A scene
    // without "objects" gives an empty list and no findings.
    const Json& objects = doc.contains("objects") ? doc["objects"] : Json::array();
    auto walk = [&](auto& self, const Json& list, const std::string& at) -> void {
        if (!list.is_array()) return;
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& o = list[i];
            if (!o.is_object()) continue;
            // Builds the JSON path that the message prints, for example /objects/2/children/0 for
            // the first child of the third root.
            const std::string here = at + "/" + std::to_string(i);
            if (o.contains("components") && o["components"].is_array()) {
                const Json& comps = o["components"];
                for (size_t k = 0; k < comps.size(); ++k) {
                    const Json& c = comps[k];
                    if (!c.is_object() || c.value("type", std::string()) != "VKR_LevelSelection") continue;
                    if (!c.contains("levelButtons") || !c["levelButtons"].is_array()) continue;
                    const Json& buttons = c["levelButtons"];
                    for (size_t b = 0; b < buttons.size(); ++b) {
                        // Looks through all the scene's objects, not just the current branch,
                        // since a button may be anywhere in the scene.
                        const std::string name = ReferencedName(buttons[b], objects);
                        if (!menus::ParseLevelNumber(name))
                            errors.push_back(scene.path + ":" + here + "/components/" + std::to_string(k) +
                                             "/levelButtons/" + std::to_string(b) + ": level button \"" + name +
                                             "\" is not a decimal level number");
                    }
                }
            }
            if (o.contains("children")) self(self, o["children"], here + "/children");
        }
    };
    walk(walk, objects, "/objects");
}

}  // namespace

std::vector<std::string> CheckGameContent() {
    std::vector<std::string> errors;
    CheckConfig(
        "config/physics.json", [](auto f, auto n) { PhysicsSettings::LoadFile(f, n); }, errors);
    CheckConfig(
        "config/navigation.json", [](auto f, auto n) { NavigationConfig::LoadFile(f, n); }, errors);
    CheckConfig(
        "config/input.json", [](auto f, auto n) { InputConfig::LoadFile(f, n); }, errors);
    try {
        // CheckLevelButtons handles its own load errors, so one unreadable scene does not end the
        // loop over the others.
        for (const BuildEntry& scene : LoadBuildList()) CheckLevelButtons(scene, errors);
    } catch (const ContentError&) {
        // a broken build list is reported by the scene check
    }
    // Sits outside the try block, so the reference checks still run when the build list cannot be
    // read.
    CheckReferences(errors);
    return errors;
}

}  // namespace mm::app
