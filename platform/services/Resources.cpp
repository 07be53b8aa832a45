/*
 * Turns relative resource names into files below the content root's resources folder. Loading and
 * listing both put the caller's path through the same check before touching the disk. Names that
 * come out of a listing are relative to that folder, so they can go straight back into loading.
 */
#include "platform/services/Resources.h"

#include <algorithm>

#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/services/Files.h"

namespace mm {
namespace {

namespace fs = std::filesystem;

// Resource paths come from content; they must stay inside resources/.
bool SafeResourcePath(std::string_view relativePath) {
    fs::path p{std::string(relativePath)};
    // Joining with `/` lets an absolute right side replace the left, which would drop the
    // resources folder.
    bool safe = !p.is_absolute() && !p.has_root_name() && !p.has_root_directory();
    // Whole parts are compared, so "a/../b" is refused while "a..b" passes.
    for (const fs::path& part : p) {
        if (part == "..") safe = false;
    }
    if (!safe)
        LogWarning("Refusing resource path \"" + std::string(relativePath) + "\": it must stay inside resources/");
    return safe;
}

fs::path ResourcesFolder() {
    return ContentRoot() / "resources";
}

}  // namespace

std::optional<std::string> LoadTextResource(std::string_view relativePath) {
    if (relativePath.empty() || !SafeResourcePath(relativePath)) return std::nullopt;
    const std::string base = (ResourcesFolder() / std::string(relativePath)).string();
    // The first readable file wins: for "menu", menu.txt hides menu.json.
    for (const char* extension : {"", ".txt", ".json", ".xml"}) {
        if (std::optional<std::string> text = ReadWholeFile(base + extension)) return text;
    }
    return std::nullopt;
}

std::vector<std::string> ListResources(std::string_view folder) {
    std::vector<std::string> names;
    if (!SafeResourcePath(folder)) return names;
    const fs::path relativeFolder{std::string(folder)};
    std::error_code ec;
    // The error_code forms do not throw on file system errors; a missing folder gives an empty
    // list.
    for (fs::directory_iterator it(ResourcesFolder() / relativeFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // A separate error code lets one bad entry be skipped without ending the loop.
        if (it->is_regular_file(typeError)) names.push_back((relativeFolder / it->path().filename()).generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace mm
