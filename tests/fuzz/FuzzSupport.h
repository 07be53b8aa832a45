#pragma once
// Shared pieces of the fuzz targets: a private scratch folder per process and a check that stops the
// run with a readable message (libFuzzer records the input that got there).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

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
    return folder;
}

/// Stops the run when an invariant of the reader does not hold.
inline void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
