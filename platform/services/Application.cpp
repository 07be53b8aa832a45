/*
 * Holds the program-wide state and picks the folder its data lives in. ResolveDataFolder chooses
 * and creates that folder; SetDataFolder takes such a path and clears leftovers out of it. The
 * setters take no lock and mostly just record values, while the cursor ones also notify a hook.
 */
#include "platform/services/Application.h"

#include <cstdlib>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/services/Files.h"

namespace mm {
namespace {

std::optional<std::string> NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

std::string ChooseDataFolder(const std::optional<std::string>& commandLineValue) {
    namespace fs = std::filesystem;
    if (commandLineValue && !commandLineValue->empty()) return *commandLineValue;
    if (auto dir = NonEmptyEnv("MECHMORPH_DATA_DIR")) return *dir;
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    if (auto xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        return (fs::path(*xdg) / "mechmorph").string();
    }
    if (auto home = NonEmptyEnv("HOME")) return (fs::path(*home) / ".local/share/mechmorph").string();
    // This last resort is relative, so it depends on the working directory.
    LogWarning("Neither HOME nor a data folder is set; using ./mechmorph-data");
    return "mechmorph-data";
}

}  // namespace

void Application::SetDataFolder(std::string folder) {
    dataFolder_ = std::move(folder);
    // An empty path means unset again, with no folder to scan.
    if (dataFolder_.empty()) return;
    if (const int removed = RemoveStaleTemporaries(dataFolder_); removed > 0)
        LogInfo("Removed " + std::to_string(removed) + " unfinished temporary file" + (removed == 1 ? "" : "s") +
                " left in " + dataFolder_ + " by an interrupted run");
}

void Application::Quit(int exitCode) {
    // Nothing stops here; a second call replaces the exit code.
    quitRequested_ = true;
    exitCode_ = exitCode;
}

void Application::SetCursorLocked(bool locked) {
    // The hook fires only on real changes. State is stored before the call, so a hook setting the
    // same value again returns here instead of recursing.
    if (cursorLocked_ == locked) return;
    cursorLocked_ = locked;
    if (onCursorChanged) onCursorChanged(cursorLocked_, cursorVisible_);
}

void Application::SetCursorVisible(bool visible) {
    if (cursorVisible_ == visible) return;
    cursorVisible_ = visible;
    if (onCursorChanged) onCursorChanged(cursorLocked_, cursorVisible_);
}

Application& App() {
    static Application app;
    return app;
}

std::string ResolveDataFolder(const std::optional<std::string>& commandLineValue) {
    std::string folder = ChooseDataFolder(commandLineValue);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The path is returned even on failure, so callers cannot detect it from the result.
    if (ec) LogError("Cannot create the data folder " + folder + ": " + ec.message());
    return folder;
}

}  // namespace mm
