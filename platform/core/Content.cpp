/*
 * Finds, reads and caches the JSON files of the content folder and hands them to the builder that
 * makes scenes from them. Paths pass through ContentFile, which keeps them relative, and then
 * through SharedJson, which parses a file once and shares the document. InstallContentLoader
 * connects this to the engine: layer names and build list are loaded first, then the engine is
 * given BuildSceneFromFile to call. CheckAllContent takes the same route but gathers the errors
 * and keeps none of the scenes it builds.
 */
#include "platform/core/Content.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "platform/core/ContentBuilder.h"
#include "platform/core/ContentRead.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Prefab.h"

namespace mm {
namespace {

const char* const kBuildListFile = "scenes/build.json";
const char* const kLayersFile = "config/layers.json";

std::filesystem::path& Root() {
    static std::filesystem::path root = "content";
    return root;
}

std::unordered_map<std::string, std::shared_ptr<const Json>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const Json>> cache;
    return cache;
}

std::shared_ptr<const Json> Parse(const std::string& relPath, const std::string& text) {
    return std::make_shared<const Json>(ParseContentJson(text, relPath));
}

// Returns shared ownership, so a caller can go on reading its document even if the cache is
// cleared meanwhile.
std::shared_ptr<const Json> SharedJson(const std::string& relPath) {
    const std::filesystem::path file = ContentFile(relPath);
    // The normal form lets "scenes/./A.json" and "scenes/A.json" share one entry.
    const std::string key = file.lexically_normal().generic_string();
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(relPath + ": no such file in the content folder " + Root().generic_string());
    std::ostringstream text;
    text << in.rdbuf();
    // Parsing throws before the entry is added, so a malformed file is not cached and is read
    // again on the next request.
    auto doc = Parse(relPath, text.str());
    cache.emplace(key, doc);
    return doc;
}

/// Builds a scene file into a scene of its own that nothing else sees, and destroys it again.
void CheckScene(const BuildEntry& entry) {
    auto doc = SharedJson(entry.path);
    Scene scratch;
    scratch.name = entry.name;
    scratch.path = entry.path;
    // Keep is not called, so the builder's destructor destroys what was built, also when the build
    // throws. `scratch` is declared earlier and therefore outlives the builder.
    detail::ContentBuilder builder(&scratch);
    builder.BuildSceneFile(*doc, entry.path);
}

}  // namespace

void SetContentRoot(std::filesystem::path root) {
    Root() = std::move(root);
    // Cached documents came from the old folder. References handed out by ContentJson end here.
    ClearContentCache();
}

const std::filesystem::path& ContentRoot() {
    return Root();
}

std::filesystem::path ContentFile(std::string_view relPath) {
    const std::filesystem::path p{std::string(relPath)};
    if (relPath.empty()) throw ContentError("an empty content path");
    // Besides absolute paths this refuses a bare drive or a leading separator, which on Windows
    // does not make a path absolute but would still replace part of the root when joined to it.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
        throw ContentError("\"" + std::string(relPath) +
                           "\" is an absolute path; content paths are relative to the content folder");
    // Looks at whole path parts: "a/../b.json" is refused although it would stay inside, while a
    // name such as "a..b.json" passes.
    for (const auto& part : p)
        if (part == "..") throw ContentError("\"" + std::string(relPath) + "\" leaves the content folder (\"..\")");
    return Root() / p;
}

bool ContentFileExists(std::string_view relPath) {
    try {
        // With an error code the file test returns false where it would otherwise throw.
        std::error_code ec;
        return std::filesystem::is_regular_file(ContentFile(relPath), ec);
    } catch (const ContentError&) {
        return false;
    }
}

Json LoadContentJson(const std::string& relPath) {
    return *SharedJson(relPath);
}

const Json& ContentJson(const std::string& relPath) {
    // The temporary shared pointer ends with this statement; the document lives on through the
    // cache's own pointer.
    return *SharedJson(relPath);
}

Json ReadJsonFile(const std::filesystem::path& file, const std::string& name, const std::string& what) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(name + ": the " + what + " cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return ParseContentJson(text.str(), name);
}

void ClearContentCache() {
    Cache().clear();
}

std::vector<BuildEntry> LoadBuildList() {
    const Json& doc = ContentJson(kBuildListFile);
    ReadContext ctx;
    ctx.file = kBuildListFile;
    detail::ExpectType(doc, doc.is_object(), "an object {\"scenes\": [...]}", ctx);
    CheckKeys(doc, ctx, "the build list", {"scenes"});
    if (!doc.contains("scenes")) ctx.Fail("missing \"scenes\"");
    const Json& scenes = doc.at("scenes");
    const ReadContext at = ctx.Child("scenes");
    detail::ExpectType(scenes, scenes.is_array(), "an array of {name, path}", at);
    std::vector<BuildEntry> out;
    for (size_t i = 0; i < scenes.size(); ++i) {
        const Json& s = scenes[i];
        const ReadContext here = at.Child(i);
        detail::ExpectType(s, s.is_object(), "an entry {name, path}", here);
        CheckKeys(s, here, "a build list entry", {"name", "path"});
        BuildEntry entry;
        // Both texts go through the same steps: the key must exist, its value must read as a
        // string, and it must not be empty.
        for (auto [key, target] : {std::pair{"name", &entry.name}, std::pair{"path", &entry.path}}) {
            if (!s.contains(key)) here.Fail(std::string("an entry needs \"") + key + "\"");
            FieldCodec<std::string>::Read(*target, s.at(key), here.Child(key));
            if (target->empty()) here.Child(key).Fail(std::string("the ") + key + " must not be empty");
        }
        // Only names have to be unique; two entries may use the same path. If entries 0 and 2
        // share a name, the error is reported at entry 2 and points to /scenes/0.
        for (size_t k = 0; k < out.size(); ++k)
            if (out[k].name == entry.name)
                here.Child("name").Fail("scene \"" + entry.name + "\" is already listed at /scenes/" +
                                        std::to_string(k));
        std::filesystem::path file;
        // Caught and raised again so the message carries the place of the entry in the build list.
        try {
            file = ContentFile(entry.path);
        } catch (const ContentError& e) {
            here.Child("path").Fail(e.what());
        }
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) here.Child("path").Fail("no such file \"" + entry.path + "\"");
        out.push_back(std::move(entry));
    }
    return out;
}

void LoadLayerTable() {
    if (!ContentFileExists(kLayersFile)) {
        // Resets the table, so names from an earlier content folder do not linger.
        SetLayerNames({});
        return;
    }
    ReadLayerNames(ContentJson(kLayersFile), kLayersFile);
}

void BuildSceneFromFile(Scene& scene) {
    if (scene.path.empty()) throw ContentError("scene \"" + scene.name + "\" has no content file");
    // Held until the function ends, because the builder keeps pointers into the document while it
    // works.
    auto doc = SharedJson(scene.path);
    detail::ContentBuilder builder(&scene);
    builder.BuildSceneFile(*doc, scene.path);
    // Must come before Close, which destroys the objects of a builder that was not told to keep
    // them. If the build throws, this line is not reached and the destructor cleans up.
    builder.Keep();
    builder.Close();
}

void InstallContentLoader(Engine& engine) {
    LoadLayerTable();
    engine.SetBuildList(LoadBuildList());
    // Set last: a fault in the layer table or the build list throws before the engine gets the
    // builder.
    engine.sceneBuilder = BuildSceneFromFile;
}

std::vector<std::string> CheckAllContent() {
    // Makes the check read the JSON files as they are on disk now.
    ClearContentCache();
    std::vector<std::string> errors;
    // Gives each check its own catch, so one bad file adds one text and the next is still tried.
    // Exceptions other than ContentError pass through.
    auto check = [&](auto&& fn) {
        try {
            fn();
        } catch (const ContentError& e) {
            errors.push_back(e.what());
        }
    };
    check([] { LoadLayerTable(); });
    std::vector<BuildEntry> scenes;
    // If the list itself is bad, `scenes` stays empty and the check goes on with the prefabs.
    check([&] { scenes = LoadBuildList(); });
    for (const BuildEntry& entry : scenes) check([&] { CheckScene(entry); });

    std::vector<std::string> prefabs;
    std::error_code ec;
    const std::filesystem::path dir = Root() / "prefabs";
    if (std::filesystem::is_directory(dir, ec))
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec))
            if (e.is_regular_file() && e.path().extension() == ".json")
                prefabs.push_back(e.path().lexically_relative(Root()).generic_string());
    // Directory order is unspecified; sorting gives the errors the same order on each run.
    std::sort(prefabs.begin(), prefabs.end());
    for (const std::string& p : prefabs) check([&] { Prefab::LoadAsset(p); });
    return errors;
}

}  // namespace mm
