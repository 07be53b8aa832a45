#pragma once
// Shared pieces of the fuzz targets: a private scratch folder per process, a private copy of the game's
// content to write damaged files into, and a check that stops the run with a readable message
// (libFuzzer, or the corpus replay of the test pass, then names the input that got there).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/core/Content.h"
#include "platform/core/Log.h"

namespace fuzz {

/// A fresh folder under the system's temporary folder, one per process, made on first use.
inline const std::filesystem::path& ScratchFolder(const char* name) {
    static const std::filesystem::path folder = [name] {
        std::filesystem::path p = std::filesystem::temp_directory_path() /
                                  (std::string("mm-fuzz-") + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p);
        return p;
    }();
    // Removed again at exit (registered after the path exists, so it runs before the path is destroyed).
    static const bool removedAtExit = (std::atexit([] {
                                           std::error_code ec;
                                           std::filesystem::remove_all(folder, ec);
                                       }),
                                       true);
    (void)removedAtExit;
    return folder;
}

/// A copy of the game's content folder inside the scratch folder, made once: targets write the input into
/// it and read it back as the game would, next to the real files it may refer to.
inline std::filesystem::path CopyOfContent() {
    const std::filesystem::path copy = ScratchFolder("content") / "content";
    if (!std::filesystem::exists(copy))
        std::filesystem::copy(MM_FUZZ_CONTENT_DIR, copy, std::filesystem::copy_options::recursive);
    return copy;
}

/// Quiet log, and content read from the copy above (as the targets of content readers want it).
inline std::filesystem::path UseCopyOfContent() {
    mm::SetLogToStderr(false);
    const std::filesystem::path content = CopyOfContent();
    mm::SetContentRoot(content);
    return content;
}

/// Replaces the file with these bytes (no flush: nothing here needs to survive a power cut).
inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Stops the run when an invariant of the reader does not hold.
inline void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
