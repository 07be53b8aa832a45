#pragma once
// Folders the benchmarks write their data to.
#include <filesystem>
#include <string>

#include <unistd.h>

namespace bench {

/// A folder of the system's temporary folder for this run alone: two runs at once (the same benchmark
/// on two builds, to compare them) must not clear each other's data.
inline std::filesystem::path ScratchFolder(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
}

}  // namespace bench
