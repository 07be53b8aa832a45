// Scene and prefab files: any bytes as a content file beside the real prefabs, models and clips it may
// name, built with every type of the game registered, as `--check-content` and a scene load build them
// (without running game code). A file builds or is refused with a content error naming a file, and the
// build leaves no object behind. A prefab file's object is built as the one root of a scene.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "app/Game.h"
#include "platform/core/Content.h"
#include "platform/core/ContentBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"

namespace {

constexpr const char* kPath = "scenes/Fuzz.json";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static mm::Engine* engine = [] {
        mm::SetLogToStderr(false);
        auto* e = new mm::Engine();  // lives for the whole run, as the game's does
        mm::app::RegisterAllTypes(mm::Types());
        const std::filesystem::path content = fuzz::CopyOfContent();
        mm::app::SetContentFolder(content.string());
        mm::LoadLayerTable();
        return e;
    }();
    fuzz::WriteFile(mm::ContentRoot() / kPath, std::string_view(reinterpret_cast<const char*>(data), size));
    mm::ClearContentCache();
    try {
        mm::Json doc = mm::LoadContentJson(kPath);
        if (doc.is_object() && doc.contains("object") && !doc.contains("objects"))
            doc = mm::Json{{"objects", mm::Json::array({doc["object"]})}};
        mm::Scene scratch;
        scratch.name = "Fuzz";
        scratch.path = kPath;
        mm::detail::ContentBuilder builder(&scratch);
        builder.BuildSceneFile(doc, kPath);
    } catch (const mm::ContentError& e) {
        fuzz::Check(std::string_view(e.what()).find(".json") != std::string_view::npos, "the error names a file");
    }
    fuzz::Check(engine->AllObjects().empty(), "a build that is not kept leaves no object behind");
    mm::ClearLogHistory();
    return 0;
}
