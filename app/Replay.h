#pragma once
// Replays: what a run needs to be played again, frame by frame. A recording keeps the version and the
// content digest it was made with, the seed, the frame rate, the window size, the data files the run
// started from, and then, by frame, every frame length that differs from the last one, every input
// event (keys, mouse, wheel, gamepad, axes and buttons held directly, window resizes), every reply from
// outside that reached the game, and how the run ended. The file is text, a record a line:
//
//   mechmorph-replay 1
//   version 0.1.0
//   content 3f5c...                      SHA-256 over the content folder (ContentDigest)
//   seed 7
//   fps 60
//   window 1280 720
//   autoplay 0
//   file settings.json eyJMaW5r...       a data file at the start, base64 (absent files are not listed)
//   begin
//   0 dt 0.016666666666666666
//   12 key 34 1                          frame, what, its values; a name comes last and may hold spaces
//   40 axis 0.5 Mouse X
//   90 reply 0 200 1 aGVsbG8=            the first reply: status, ok, body (base64)
//   600 end 0                            the run ended before frame 600 with exit status 0
//
// The writer appends and flushes every frame that had something to say, so a crash keeps all but the
// line being written; the reader takes a torn last line for the end of a cut-short run.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputState.h"

namespace mm::app {

/// Name of the last run's replay in the data folder, and of the one before it.
inline constexpr const char* kLastReplayFileName = "last.replay";
inline constexpr const char* kPreviousReplayFileName = "last-prev.replay";
/// The data files a replay carries: the run starts from what they held.
inline constexpr const char* kReplayDataFiles[] = {"settings.json", "SavedGame.json"};

/// A reply from outside as the game received it.
struct ReplayReply {
    long status = 0;
    bool ok = false;
    std::string body;
    std::string error;
    bool operator==(const ReplayReply&) const = default;
};

/// One thing that happened before a frame.
struct ReplayRecord {
    enum class Kind : uint8_t { FrameLength, Input, Resize, Reply, End };
    int frame = 0;
    Kind kind = Kind::Input;
    double seconds = 0;  // FrameLength
    InputEvent input;    // Input
    int width = 0;       // Resize
    int height = 0;
    int replyIndex = 0;  // Reply: the n-th reply of the run (from 0)
    ReplayReply reply;
    int exitCode = 0;  // End
};

/// Where and how a run started.
struct ReplayHeader {
    std::string version;
    std::string contentDigest;
    uint64_t seed = 0;
    double fps = 60;
    int width = 1280;
    int height = 720;
    bool autoplay = false;
    std::map<std::string, std::string> dataFiles;  // name -> bytes, for the files of kReplayDataFiles that existed
};

/// A whole replay.
struct Replay {
    ReplayHeader header;
    std::vector<ReplayRecord> records;  // in frame order
    bool ended = false;                 // the run's end was recorded (false: it was cut short)
};

/// SHA-256 over every file of the content folder (relative paths in order, sizes and bytes).
std::string ContentDigest(const std::filesystem::path& folder);

/// Reads a replay; nullopt with "FILE:LINE: what is wrong" in `error` for a damaged one.
std::optional<Replay> ParseReplay(std::string_view text, const std::string& fileName, std::string* error);
/// A reason the replay cannot be played with this build and content, or empty when it can.
std::string ReplayMismatch(const ReplayHeader& header, std::string_view version, std::string_view contentDigest);

/// One record as a line (with its newline).
std::string FormatRecord(const ReplayRecord& record);
/// The header as lines, up to and including "begin".
std::string FormatHeader(const ReplayHeader& header);

/// Writes a recording as the run goes, to one or more files.
class ReplayWriter {
public:
    ReplayWriter() = default;
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    /// Starts a file with the header (written whole, then renamed over an older file); false with the
    /// reason when the file cannot be made (the run goes on without it).
    bool Open(const std::filesystem::path& path, const ReplayHeader& header, std::string* error);
    /// Adds a record to every open file.
    void Add(const ReplayRecord& record);
    /// Hands what was added to the system (once a frame).
    void Flush();
    /// True while at least one file is open.
    bool active() const { return !files_.empty(); }

private:
    std::vector<std::FILE*> files_;
    bool dirty_ = false;
};

}  // namespace mm::app
