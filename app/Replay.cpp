/*
 * Turns a run's recording into text and back, and computes the digest that ties a recording to its
 * content folder. FormatHeader and FormatRecord make the lines that ReplayWriter appends to its
 * files; ParseReplay reads them back and stops at the first damaged one. Both directions share
 * kMagic, kInputWords and the base64 and number rules, so a change on one side needs its match on
 * the other. A writer is opened with a header, then takes records, and Flush pushes them out of
 * the process.
 */
#include "app/Replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <system_error>

#include "platform/services/Files.h"
#include "platform/services/Sha256.h"

namespace mm::app {
namespace {

constexpr std::string_view kMagic = "mechmorph-replay 1";
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each three bytes become four digits of six bits. An empty input becomes "-", which keeps the
// field visible in a line split at spaces and is no base64 digit, so it cannot be mistaken for
// data.
std::string Base64(std::string_view bytes) {
    if (bytes.empty()) return "-";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = 0;
        for (size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // A group of n bytes fills n + 1 digits and the rest is padding. For "hello" the second
        // group is "lo", so n is 2 and it gives bG8=, making aGVsbG8= in all.
        for (size_t k = 0; k < 4; ++k) out += k <= n ? kBase64[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// Undoes Base64. Malformed text gives nullopt, which keeps it apart from a field that was really
// empty.
std::optional<std::string> FromBase64(std::string_view text) {
    if (text == "-") return std::string();
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t v = 0;
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            int d;
            if (c == '=') {
                // Padding may stand only in the last group, as its third or fourth character,
                // because one digit alone has too few bits for a byte.
                if (i + 4 != text.size() || k < 2) return std::nullopt;
                d = 0;
                ++pad;
            } else {
                if (pad) return std::nullopt;  // nothing after padding
                // The search ends after 64 characters so that the array's closing zero byte is not
                // taken for a digit.
                const char* at = std::find(kBase64, kBase64 + 64, c);
                if (at == kBase64 + 64) return std::nullopt;
                d = static_cast<int>(at - kBase64);
            }
            v = v << 6 | static_cast<uint32_t>(d);
        }
        // Two padding marks leave one byte, one leaves two: bG8= gives v = 0x6C6F00, of which 0x6C
        // and 0x6F are kept.
        out += static_cast<char>(v >> 16 & 255);
        if (pad < 2) out += static_cast<char>(v >> 8 & 255);
        if (pad < 1) out += static_cast<char>(v & 255);
    }
    return out;
}

// Floats and doubles are written with enough digits to read back the same value.
std::string Number(double v) {
    // Seventeen significant digits identify a double exactly, so a frame length such as
    // 0.016666666666666666 plays back unchanged.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

std::string Number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
    return buffer;
}

// The words of a line; the name that may end a record is the rest of the line after `fixed` words.
std::vector<std::string_view> Words(std::string_view line, size_t fixed, std::string_view* rest) {
    // Splits at single spaces, so two in a row yield an empty word, which the number readers
    // refuse. With fixed = 1, "0.5 Mouse X" gives the word "0.5" and the rest "Mouse X". The
    // results are views into the line and last only as long as its text.
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size() && words.size() < fixed) {
        const size_t end = line.find(' ', i);
        words.push_back(line.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
        i = end == std::string_view::npos ? line.size() : end + 1;
    }
    if (rest) *rest = i < line.size() ? line.substr(i) : std::string_view();
    return words;
}

// The number must fill the whole text: "12x", " 12" and an empty text fail, and so does a value
// too large for the type.
template <class T>
bool Whole(std::string_view text, T* out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool Real(std::string_view text, double* out) {
    if (!Whole(text, out)) return false;
    // from_chars also accepts "inf" and "nan", which must not get into frame lengths or input
    // values.
    return std::isfinite(*out);
}

// A float must fit once rounded ("3e38" does, "4e38" does not). It is read as a float, not narrowed from
// the double, so that what is taken writes back (with nine digits) as text that reads the same again.
bool Real(std::string_view text, float* out) {
    double d = 0;
    if (!Real(text, &d)) return false;
    float f = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), f);
    if (ec == std::errc() && end == text.data() + text.size()) {
        *out = f;
        return std::isfinite(f);
    }
    // from_chars reports too large and too small with the same error, so the double decides: 4e38
    // is refused here, while 1e-60 passes and becomes 0.
    if (std::fabs(d) >= 1) return false;  // past the largest float
    *out = static_cast<float>(d);         // below the smallest it reads as zero
    return true;
}

// Ties a record's word in the file to its event kind.
struct InputWord {
    std::string_view word;
    InputEvent::Kind kind;
};
// Read in both directions: InputWordOf looks up the word when writing, ParseReplay the kind when
// reading. A new kind needs an entry here and a case in both ReadInput and FormatRecord.
constexpr InputWord kInputWords[] = {
    {"key", InputEvent::Kind::Key},       {"pos", InputEvent::Kind::MousePos},
    {"motion", InputEvent::Kind::Motion}, {"wheel", InputEvent::Kind::Wheel},
    {"pad", InputEvent::Kind::Pad},       {"release", InputEvent::Kind::ReleaseAll},
    {"axis", InputEvent::Kind::Axis},     {"unaxis", InputEvent::Kind::ReleaseAxis},
    {"button", InputEvent::Kind::Button},
};

std::string_view InputWordOf(InputEvent::Kind kind) {
    for (const InputWord& w : kInputWords)
        if (w.kind == kind) return w.word;
    return "?";
}

// Reads the values of an input record (the words after frame and kind, and the trailing name).
std::string ReadInput(InputEvent::Kind kind, std::string_view line, InputEvent* e) {
    // The result is empty on success, otherwise the reason, to which ParseReplay adds file and
    // line. Kinds without a name return inside the switch; those with one break out of it, and the
    // name is copied at the end.
    e->kind = kind;
    std::string_view name;
    switch (kind) {
        case InputEvent::Kind::Key: {
            auto w = Words(line, 2, nullptr);
            int held = 0;
            // The word count is tested first, because w[0] and w[1] exist only once it holds. The
            // flag is read as a number, so "2" is an error rather than true.
            if (w.size() != 2 || !Whole(w[0], &e->code) || !Whole(w[1], &held) || held < 0 || held > 1)
                return "a key record is: key CODE 0|1";
            e->held = held == 1;
            return {};
        }
        case InputEvent::Kind::MousePos:
        case InputEvent::Kind::Motion: {
            auto w = Words(line, 2, nullptr);
            if (w.size() != 2 || !Real(w[0], &e->x) || !Real(w[1], &e->y)) return "a pointer record is: pos|motion X Y";
            return {};
        }
        case InputEvent::Kind::Wheel: {
            if (!Real(line, &e->x)) return "a wheel record is: wheel STEPS";
            return {};
        }
        case InputEvent::Kind::Pad: {
            auto w = Words(line, 2, nullptr);
            if (w.size() != 2 || !Whole(w[0], &e->code) || !Real(w[1], &e->x)) return "a pad record is: pad AXIS VALUE";
            return {};
        }
        case InputEvent::Kind::ReleaseAll:
            if (!line.empty()) return "a release record has no values";
            return {};
        case InputEvent::Kind::Axis: {
            auto w = Words(line, 1, &name);
            if (w.size() != 1 || !Real(w[0], &e->x) || name.empty()) return "an axis record is: axis VALUE NAME";
            break;
        }
        case InputEvent::Kind::ReleaseAxis:
            // No value comes before the name, so the whole line is the name, spaces included.
            name = line;
            if (name.empty()) return "an unaxis record is: unaxis NAME";
            break;
        case InputEvent::Kind::Button: {
            auto w = Words(line, 1, &name);
            int held = 0;
            if (w.size() != 1 || !Whole(w[0], &held) || held < 0 || held > 1 || name.empty())
                return "a button record is: button 0|1 NAME";
            e->held = held == 1;
            break;
        }
    }
    e->name = std::string(name);
    return {};
}

}  // namespace

// Feeds the regular files to one SHA-256 in the order of their relative paths. Relative paths keep
// the digest the same wherever the folder lies, and sorting makes it independent of the order in
// which the system lists files.
std::string ContentDigest(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), folder, ec));
    std::sort(files.begin(), files.end());
    // Each file in turn as its path, its size and its bytes (size 0 and none when it cannot be read),
    // streamed into the digest a chunk at a time.
    constexpr std::string_view kEnd("\0", 1);
    Sha256 digest;
    std::vector<char> chunk(64 * 1024);
    for (const fs::path& file : files) {
        std::ifstream in(folder / file, std::ios::binary);
        std::error_code sizeError;
        const std::uintmax_t size = in ? fs::file_size(folder / file, sizeError) : 0;
        const bool readable = in && !sizeError;
        // The zero bytes and the size fix where each part ends, so bytes cannot shift between a
        // name and its content, or between neighbouring files, and leave the input the same. kEnd
        // has an explicit length because a view made from a plain "\0" would be empty.
        digest.Add(file.generic_string());
        digest.Add(kEnd);
        digest.Add(std::to_string(readable ? size : 0));
        digest.Add(kEnd);
        while (readable && in) {
            in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            // The last read comes up short and fails the stream, but its bytes still count, hence
            // gcount: a file of 100000 bytes arrives as 65536 and then 34464.
            digest.Add(std::string_view(chunk.data(), static_cast<size_t>(in.gcount())));
        }
    }
    return digest.Hex();
}

// ParseReplay needs the magic line first and begin last; the keys between may come in another
// order. A data file's name must not hold a space, because the reader splits there.
std::string FormatHeader(const ReplayHeader& h) {
    std::string out = std::string(kMagic) + "\n";
    out += "version " + h.version + "\n";
    out += "content " + h.contentDigest + "\n";
    out += "seed " + std::to_string(h.seed) + "\n";
    out += "fps " + Number(h.fps) + "\n";
    out += "window " + std::to_string(h.width) + " " + std::to_string(h.height) + "\n";
    out += std::string("autoplay ") + (h.autoplay ? "1" : "0") + "\n";
    for (const auto& [name, bytes] : h.dataFiles) out += "file " + name + " " + Base64(bytes) + "\n";
    out += "begin\n";
    return out;
}

// Writes the frame number, the kind's word and then just the fields that kind uses, in the order
// ParseReplay reads them. The other fields come back as their defaults.
std::string FormatRecord(const ReplayRecord& r) {
    std::string out = std::to_string(r.frame) + " ";
    switch (r.kind) {
        case ReplayRecord::Kind::FrameLength:
            out += "dt " + Number(r.seconds);
            break;
        case ReplayRecord::Kind::Resize:
            out += "resize " + std::to_string(r.width) + " " + std::to_string(r.height);
            break;
        case ReplayRecord::Kind::End:
            out += "end " + std::to_string(r.exitCode);
            break;
        case ReplayRecord::Kind::Reply:
            // Base64 keeps spaces and newlines out of the line. At frame 90 a first reply with
            // status 200, ok, body "hello" and no error gives "90 reply 0 200 1 aGVsbG8= -".
            out += "reply " + std::to_string(r.replyIndex) + " " + std::to_string(r.reply.status) + " " +
                   (r.reply.ok ? "1 " : "0 ") + Base64(r.reply.body) + " " + Base64(r.reply.error);
            break;
        case ReplayRecord::Kind::Input: {
            const InputEvent& e = r.input;
            out += InputWordOf(e.kind);
            switch (e.kind) {
                case InputEvent::Kind::Key:
                    out += " " + std::to_string(e.code) + (e.held ? " 1" : " 0");
                    break;
                case InputEvent::Kind::MousePos:
                case InputEvent::Kind::Motion:
                    out += " " + Number(e.x) + " " + Number(e.y);
                    break;
                case InputEvent::Kind::Wheel:
                    out += " " + Number(e.x);
                    break;
                case InputEvent::Kind::Pad:
                    out += " " + std::to_string(e.code) + " " + Number(e.x);
                    break;
                case InputEvent::Kind::ReleaseAll:
                    break;
                case InputEvent::Kind::Axis:
                    // The name goes last, where the reader takes the remainder of the line, so
                    // spaces in it need no escaping.
                    out += " " + Number(e.x) + " " + e.name;
                    break;
                case InputEvent::Kind::ReleaseAxis:
                    out += " " + e.name;
                    break;
                case InputEvent::Kind::Button:
                    out += std::string(e.held ? " 1 " : " 0 ") + e.name;
                    break;
            }
            break;
        }
    }
    return out + "\n";
}

// Walks the text line by line, as header up to begin and as records after it. A recording cut
// short among its records is no error: it is returned with ended still false.
std::optional<Replay> ParseReplay(std::string_view text, const std::string& fileName, std::string* error) {
    Replay replay;
    int lineNo = 0;
    auto fail = [&](const std::string& why) -> std::optional<Replay> {
        if (error) *error = fileName + ":" + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    size_t at = 0;
    bool inHeader = true;
    std::vector<std::string_view> seen;  // header keys in order
    int lastFrame = 0;
    while (at < text.size()) {
        const size_t newline = text.find('\n', at);
        ++lineNo;
        if (newline == std::string_view::npos) {
            // A line without its newline is the one a crash cut short: the run ends before it.
            if (inHeader) return fail("the file ends inside its header");
            break;
        }
        std::string_view line = text.substr(at, newline - at);
        at = newline + 1;
        if (line.size() > 64 * 1024 * 1024) return fail("a line longer than 64 MB");
        if (inHeader) {
            if (lineNo == 1) {
                if (line != kMagic)
                    return fail("not a mechmorph replay (it must start with \"" + std::string(kMagic) + "\")");
                continue;
            }
            std::string_view rest;
            auto w = Words(line, 1, &rest);
            const std::string_view key = w.empty() ? std::string_view() : w[0];
            ReplayHeader& h = replay.header;
            if (key == "begin") {
                if (!rest.empty()) return fail("begin has no values");
                // The autoplay and file lines may be missing, which means no bot and no data
                // files.
                for (std::string_view need : {"version", "content", "seed", "fps", "window"})
                    if (std::find(seen.begin(), seen.end(), need) == seen.end())
                        return fail("the header has no " + std::string(need) + " line");
                inHeader = false;
                continue;
            }
            // A file line may repeat, once for each data file; a second one for the same name is
            // caught further down.
            if (key != "file" && std::find(seen.begin(), seen.end(), key) != seen.end())
                return fail("the header has two " + std::string(key) + " lines");
            seen.push_back(key);
            if (key == "version") {
                if (rest.empty() || rest.size() > 64) return fail("version needs a value");
                h.version = std::string(rest);
            } else if (key == "content") {
                if (rest.size() != 64 || rest.find_first_not_of("0123456789abcdef") != std::string_view::npos)
                    return fail("content needs a SHA-256 digest (64 hex digits)");
                h.contentDigest = std::string(rest);
            } else if (key == "seed") {
                if (!Whole(rest, &h.seed)) return fail("seed needs a whole number");
            } else if (key == "fps") {
                // Zero is refused because a simulated frame lasts 1/fps seconds.
                if (!Real(rest, &h.fps) || h.fps <= 0 || h.fps > 1000)
                    return fail("fps needs a number above 0 and up to 1000");
            } else if (key == "window") {
                auto v = Words(rest, 2, nullptr);
                if (v.size() != 2 || !Whole(v[0], &h.width) || !Whole(v[1], &h.height) || h.width < 16 ||
                    h.height < 16 || h.width > 8192 || h.height > 8192)
                    return fail("window needs WIDTH HEIGHT in pixels (16 to 8192)");
            } else if (key == "autoplay") {
                if (rest != "0" && rest != "1") return fail("autoplay needs 0 or 1");
                h.autoplay = rest == "1";
            } else if (key == "file") {
                std::string_view bytes;
                auto v = Words(rest, 1, &bytes);
                const std::string name = v.empty() ? std::string() : std::string(v[0]);
                // PrepareReplay joins this name to its data folder, so a name outside the list,
                // such as one with a path in it, ends the parse here.
                if (std::find(std::begin(kReplayDataFiles), std::end(kReplayDataFiles), name) ==
                    std::end(kReplayDataFiles))
                    return fail("file names a data file a replay does not carry: '" + name.substr(0, 40) + "'");
                std::optional<std::string> decoded = FromBase64(bytes);
                if (!decoded) return fail("the bytes of " + name + " are not base64");
                if (replay.header.dataFiles.contains(name)) return fail("the file " + name + " is given twice");
                h.dataFiles[name] = std::move(*decoded);
            } else {
                return fail("unknown header line '" + std::string(key.substr(0, 40)) + "'");
            }
            continue;
        }
        if (replay.ended) return fail("records after the end");
        std::string_view rest;
        auto w = Words(line, 2, &rest);
        ReplayRecord r;
        if (w.size() != 2 || !Whole(w[0], &r.frame) || r.frame < 0)
            return fail("a record starts with its frame number");
        // Frame numbers may repeat, for several events before one frame, and may skip, but not go
        // back: the records have to be in frame order.
        if (r.frame < lastFrame)
            return fail("frame " + std::to_string(r.frame) + " comes after frame " + std::to_string(lastFrame));
        lastFrame = r.frame;
        const std::string_view kind = w[1];
        if (kind == "dt") {
            r.kind = ReplayRecord::Kind::FrameLength;
            if (!Real(rest, &r.seconds) || r.seconds <= 0 || r.seconds > 10)
                return fail("dt needs seconds above 0 and up to 10");
        } else if (kind == "resize") {
            r.kind = ReplayRecord::Kind::Resize;
            auto v = Words(rest, 2, nullptr);
            if (v.size() != 2 || !Whole(v[0], &r.width) || !Whole(v[1], &r.height) || r.width < 1 || r.height < 1 ||
                r.width > 16384 || r.height > 16384)
                return fail("resize needs WIDTH HEIGHT in pixels");
        } else if (kind == "end") {
            r.kind = ReplayRecord::Kind::End;
            if (!Whole(rest, &r.exitCode)) return fail("end needs the exit status");
            replay.ended = true;
        } else if (kind == "reply") {
            r.kind = ReplayRecord::Kind::Reply;
            auto v = Words(rest, 5, nullptr);
            int ok = 0;
            std::optional<std::string> body, why;
            // The tests run from left to right, so the word count guards v[0] to v[4], and both
            // body and why hold a value once the condition has let them through.
            if (v.size() != 5 || !Whole(v[0], &r.replyIndex) || r.replyIndex < 0 || !Whole(v[1], &r.reply.status) ||
                !Whole(v[2], &ok) || ok < 0 || ok > 1 || !(body = FromBase64(v[3])) || !(why = FromBase64(v[4])))
                return fail("a reply record is: reply INDEX STATUS 0|1 BODY ERROR (base64, - for none)");
            r.reply.ok = ok == 1;
            r.reply.body = std::move(*body);
            r.reply.error = std::move(*why);
        } else {
            const InputWord* word = nullptr;
            for (const InputWord& iw : kInputWords)
                if (iw.word == kind) word = &iw;
            if (!word) return fail("unknown record '" + std::string(kind.substr(0, 40)) + "'");
            r.kind = ReplayRecord::Kind::Input;
            // For "12 key 34 1" the rest passed on is "34 1".
            const std::string why = ReadInput(word->kind, rest, &r.input);
            if (!why.empty()) return fail(why);
        }
        replay.records.push_back(std::move(r));
    }
    // Reached with inHeader set when the text is empty or its last full line still came before
    // begin. An empty text has no lines, so its message carries line number 0.
    if (inHeader) return fail(lineNo <= 1 && text.empty() ? "the file is empty" : "the file ends inside its header");
    return replay;
}

// The whole digests are compared, though the message shows just the first 12 digits of each.
std::string ReplayMismatch(const ReplayHeader& header, std::string_view version, std::string_view contentDigest) {
    if (header.version != version)
        return "the replay was recorded by mechmorph " + header.version + ", this is mechmorph " + std::string(version);
    if (header.contentDigest != contentDigest)
        return "the replay was recorded with other content (digest " + header.contentDigest.substr(0, 12) +
               "..., this content is " + std::string(contentDigest.substr(0, 12)) + "...)";
    return {};
}

// fclose writes out what is still buffered, so records added after the last Flush are kept when
// the writer is destroyed. Copying is deleted, which leaves one owner for each handle.
ReplayWriter::~ReplayWriter() {
    for (std::FILE* f : files_) std::fclose(f);
}

bool ReplayWriter::Open(const std::filesystem::path& path, const ReplayHeader& header, std::string* error) {
    // The header is written as a whole first, then the file is opened for appending so that
    // records follow it. On failure files_ stays as it was, and files opened earlier go on
    // recording.
    if (!WriteFileAtomic(path, FormatHeader(header), error)) return false;
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) {
        if (error) *error = "cannot append to " + path.string();
        return false;
    }
    files_.push_back(f);
    return true;
}

// Formats the record once and gives each file the same bytes. They may sit in the stdio buffer
// until Flush.
void ReplayWriter::Add(const ReplayRecord& record) {
    const std::string line = FormatRecord(record);
    for (std::FILE* f : files_) std::fwrite(line.data(), 1, line.size(), f);
    dirty_ = true;
}

void ReplayWriter::Flush() {
    // A frame that added nothing skips the flush. fflush passes the bytes to the operating system,
    // where they outlive a crash of this process.
    if (!dirty_) return;
    for (std::FILE* f : files_) std::fflush(f);
    dirty_ = false;
}

}  // namespace mm::app
