#pragma once
// Whole-file reads and crash-safe writes: every file the game writes goes through WriteFileAtomic.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mm {

/// The whole file as bytes (binary-safe); nullopt when it is missing or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

/// True when a regular file (or a link to one) exists at the path.
bool FileExists(const std::filesystem::path& path);

/// Replaces the file with the content in one step: a temporary beside it is written, flushed to disk and
/// renamed over the target, so a crash leaves either the old or the new file. Creates missing parent
/// folders. On failure the old file is untouched, no temporary remains, and `error` (if given) says why.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content, std::string* error = nullptr);

/// Turns the flushes of WriteFileAtomic on or off (on by default). Only programs whose files need not
/// survive a power cut turn them off, such as fuzzers that write a file per input; the write stays
/// atomic (temporary and rename) either way.
void SetDurableWrites(bool on);

/// Removes the temporaries that writers killed mid-write left in `folder` ("NAME.tmp-PID-N" of a process
/// that no longer runs); a live writer's temporary is kept. Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

/// Removes the file; true when nothing remains at the path (an absent file is fine). Never removes a folder.
bool DeleteFile(const std::filesystem::path& path);

/// `a / b` as a string; an absolute `b` replaces `a`, an empty `a` gives `b`.
std::string PathJoin(std::string_view a, std::string_view b);

}  // namespace mm
