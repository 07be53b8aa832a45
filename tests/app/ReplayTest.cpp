// Replay files: what is written reads back the same, a run cut short by a crash still reads, and a
// damaged file is refused with its line and what is wrong.
#include "app/Replay.h"

#include <gtest/gtest.h>

#include "platform/input/InputState.h"
#include "platform/services/Files.h"
#include "tests/TempFolder.h"

namespace mm::app {
namespace {

// Builds the same header on each call, so tests can hold a parsed header against a fresh Header()
// without sharing one. Values quoted as literals in the tests below, such as version 0.1.0 and
// width 2340, must change together with these.
ReplayHeader Header() {
    ReplayHeader h;
    h.version = "0.1.0";
    h.contentDigest = std::string(64, 'a');
    // The largest 64-bit unsigned value, 2^64 - 1. A reader that went through a signed integer or
    // a double could not give it back exactly.
    h.seed = 18446744073709551615ull;
    h.fps = 30;
    h.width = 2340;
    h.height = 1080;
    h.autoplay = true;
    h.dataFiles["settings.json"] = "{\n  \"LinkTrue\": 1\n}\n";
    // The length is given because the text starts with a zero byte: without it the string would
    // end there and be empty. It counts 2 escaped bytes, " binary " with 8, the newline and " too"
    // with 4, 15 in all. The blank after \xff also ends the hex escape, which would otherwise
    // swallow the b.
    h.dataFiles["SavedGame.json"] = std::string("\0\xff binary \n too", 15);
    return h;
}

// The frames never go back (0, 0, 3, 3, 4 and so on up to 12) and End comes last, because
// ParseReplay refuses a record whose frame is lower than the one before it and any record after
// the end.
std::vector<ReplayRecord> Records() {
    // Sets only the frame and the event. The kind keeps the default of ReplayRecord, and
    // ExpectSame later requires the parser to arrive at that same kind for these lines.
    auto input = [](int frame, InputEvent e) {
        ReplayRecord r;
        r.frame = frame;
        r.input = std::move(e);
        return r;
    };
    std::vector<ReplayRecord> out;
    ReplayRecord dt;
    dt.kind = ReplayRecord::Kind::FrameLength;
    // 1/60 has no exact binary form and is compared with EXPECT_EQ later, so the written text must
    // carry enough digits to restore the very same double.
    dt.seconds = 1.0 / 60;
    out.push_back(dt);
    out.push_back(input(0, {.kind = InputEvent::Kind::Key, .code = 34, .held = true}));
    // 719.99994 is the float just below 720. Written with six significant digits it would read
    // back as 720 and the comparison would fail.
    out.push_back(input(3, {.kind = InputEvent::Kind::MousePos, .x = 0.1f, .y = 719.99994f}));
    out.push_back(input(3, {.kind = InputEvent::Kind::Motion, .x = -3.25f, .y = 1e-7f}));
    out.push_back(input(4, {.kind = InputEvent::Kind::Wheel, .x = -1}));
    out.push_back(input(4, {.kind = InputEvent::Kind::Pad, .code = 2, .x = -0.333333343f}));
    out.push_back(input(5, {.kind = InputEvent::Kind::ReleaseAll}));
    // The names here hold a blank, so a reader that stopped at the first blank would return
    // "Mouse" and fail the comparison.
    out.push_back(input(6, {.kind = InputEvent::Kind::Axis, .x = 0.5f, .name = "Mouse X"}));
    out.push_back(input(6, {.kind = InputEvent::Kind::ReleaseAxis, .name = "Mouse X"}));
    out.push_back(input(7, {.kind = InputEvent::Kind::Button, .held = true, .name = "Fire Bullets"}));
    ReplayRecord resize;
    resize.frame = 8;
    resize.kind = ReplayRecord::Kind::Resize;
    resize.width = 800;
    resize.height = 600;
    out.push_back(resize);
    ReplayRecord reply;
    reply.frame = 9;
    reply.kind = ReplayRecord::Kind::Reply;
    reply.replyIndex = 1;
    reply.reply = {.status = 200, .ok = true, .body = "a^b^c", .error = ""};
    out.push_back(reply);
    ReplayRecord end;
    end.frame = 12;
    end.kind = ReplayRecord::Kind::End;
    end.exitCode = 3;
    out.push_back(end);
    return out;
}

// Joins header and records with nothing between them, so each formatted record has to bring its
// own line end. The cut-short test also relies on the last record being written as "12 end".
std::string Text() {
    std::string text = FormatHeader(Header());
    for (const ReplayRecord& r : Records()) text += FormatRecord(r);
    return text;
}

// Compares the fields a record's kind does not use as well, so the parser must leave those at
// their defaults. Floating-point fields are compared exactly, without a tolerance.
void ExpectSame(const ReplayRecord& a, const ReplayRecord& b) {
    EXPECT_EQ(a.frame, b.frame);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.seconds, b.seconds);
    EXPECT_EQ(a.input, b.input);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.replyIndex, b.replyIndex);
    EXPECT_EQ(a.reply, b.reply);
    EXPECT_EQ(a.exitCode, b.exitCode);
}

TEST(Replay, WhatIsWrittenReadsBackExactly) {
    std::string error;
    const std::optional<Replay> replay = ParseReplay(Text(), "run.replay", &error);
    ASSERT_TRUE(replay) << error;
    const ReplayHeader& h = replay->header;
    EXPECT_EQ(h.version, "0.1.0");
    EXPECT_EQ(h.seed, 18446744073709551615ull);
    EXPECT_EQ(h.fps, 30);
    EXPECT_EQ(h.width, 2340);
    EXPECT_TRUE(h.autoplay);
    EXPECT_EQ(h.dataFiles, Header().dataFiles);
    const std::vector<ReplayRecord> want = Records();
    // This has to stop the test on a difference, since the loop below indexes both vectors by the
    // size of one.
    ASSERT_EQ(replay->records.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) ExpectSame(replay->records[i], want[i]);
    EXPECT_TRUE(replay->ended);
}

TEST(Replay, FloatsAtTheEdgeOfTheirRangeWriteBackAsTheyRead) {
    // Written back with nine digits, the largest values must still read as floats (3e38 rounds up).
    const std::string header = FormatHeader(Header());
    // 3e38 is under the float limit of about 3.4028e38, and the second value is the lowest float
    // itself. 1e-50 lies below the smallest float above zero, about 1.4e-45, which is the last
    // value; it must still be accepted, whereas 4e38 is refused in the damaged-file cases.
    for (const char* value : {"3e38", "-3.40282347e+38", "1e-50", "1.40129846e-45"}) {
        SCOPED_TRACE(value);
        std::string error;
        const std::optional<Replay> replay = ParseReplay(header + "1 pad 0 " + value + "\n", "run.replay", &error);
        ASSERT_TRUE(replay) << error;
        const std::string again = header + FormatRecord(replay->records.at(0));
        const std::optional<Replay> reread = ParseReplay(again, "again.replay", &error);
        ASSERT_TRUE(reread) << error;
        // Compares the two readings with each other, not with the text, since a value such as
        // 1e-50 cannot be held as written.
        EXPECT_EQ(reread->records.at(0).input.x, replay->records.at(0).input.x);
    }
}

TEST(Replay, ARunCutShortReadsUpToItsLastWholeLine) {
    std::string text = Text();
    // Drops the End record, which makes the Reply at frame 9 the last whole line.
    text = text.substr(0, text.find("12 end"));
    // It has neither its 0|1 nor a line end. The missing line end is what marks it as interrupted:
    // a whole line with a malformed key record is an error, as the damaged-file cases show.
    text += "13 key 3";  // the line a crash interrupted
    std::string error;
    const std::optional<Replay> replay = ParseReplay(text, "run.replay", &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_FALSE(replay->ended);
    EXPECT_EQ(replay->records.back().kind, ReplayRecord::Kind::Reply);
}

TEST(Replay, DamagedFilesAreRefusedWithTheirLineAndWhy) {
    const std::string header = FormatHeader(Header());
    const size_t headerLines = static_cast<size_t>(std::count(header.begin(), header.end(), '\n'));
    struct Case {
        std::string text;
        std::string error;
    };
    auto line = [&](size_t n) { return "run.replay:" + std::to_string(n) + ": "; };
    // Header faults use short handwritten headers, since parsing stops at the first fault. Record
    // faults are appended to a good header, so the first record is at headerLines + 1 and a fault
    // in the second at headerLines + 2. An empty file has no line to name and reports 0.
    const std::vector<Case> cases = {
        {"", "run.replay:0: the file is empty"},
        {"mechmorph-replay 2\n", line(1) + "not a mechmorph replay"},
        {"mechmorph-replay 1\nversion 0.1.0\nbegin\n", line(3) + "the header has no content line"},
        {"mechmorph-replay 1\nversion 0.1.0\nversion 0.1.0\n", line(3) + "the header has two version lines"},
        {"mechmorph-replay 1\ncontent xyz\n", line(2) + "content needs a SHA-256 digest"},
        {"mechmorph-replay 1\nwindow 10 10\n", line(2) + "window needs WIDTH HEIGHT"},
        {"mechmorph-replay 1\nfps 0\n", line(2) + "fps needs a number above 0"},
        {"mechmorph-replay 1\nfile ../../etc/passwd AAAA\n",
         line(2) + "file names a data file a replay does not carry"},
        {"mechmorph-replay 1\nfile settings.json A$==\n", line(2) + "the bytes of settings.json are not base64"},
        {"mechmorph-replay 1\ncolour blue\n", line(2) + "unknown header line 'colour'"},
        {header + "x key 1 1\n", line(headerLines + 1) + "a record starts with its frame number"},
        {header + "5 key 1 1\n4 key 1 0\n", line(headerLines + 2) + "frame 4 comes after frame 5"},
        {header + "1 key 1 2\n", line(headerLines + 1) + "a key record is: key CODE 0|1"},
        {header + "1 pos 1 nan\n", line(headerLines + 1) + "a pointer record is"},
        {header + "1 pad 0 4e38\n", line(headerLines + 1) + "a pad record is"},
        {header + "1 axis 0.5\n", line(headerLines + 1) + "an axis record is: axis VALUE NAME"},
        {header + "1 dt 0\n", line(headerLines + 1) + "dt needs seconds above 0"},
        {header + "1 reply 0 200 1 !!!! -\n", line(headerLines + 1) + "a reply record is"},
        {header + "1 teleport 3\n", line(headerLines + 1) + "unknown record 'teleport'"},
        {header + "1 end 0\n2 key 1 1\n", line(headerLines + 2) + "records after the end"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseReplay(c.text, "run.replay", &error)) << c.error;
        // Only the start of the message is compared, so a case may give just "a pad record is" and
        // leave out the rest of the usage text.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << "got: " << error;
    }
}

TEST(Replay, OnlyTheSameVersionAndContentPlayIt) {
    const ReplayHeader h = Header();
    // An empty result means the replay may be played; otherwise the text gives the reason.
    EXPECT_EQ(ReplayMismatch(h, "0.1.0", std::string(64, 'a')), "");
    EXPECT_NE(
        ReplayMismatch(h, "0.2.0", std::string(64, 'a')).find("recorded by mechmorph 0.1.0, this is mechmorph 0.2.0"),
        std::string::npos);
    EXPECT_NE(ReplayMismatch(h, "0.1.0", std::string(64, 'b')).find("recorded with other content"), std::string::npos);
}

TEST(Replay, TheContentDigestCoversEveryFilesPathSizeAndBytes) {
    // Replays and the caches keyed by it keep this value: each file in path order as its path, its size
    // and its bytes, one digest over all of them.
    test::TempFolder folder;
    std::filesystem::create_directories(folder / "sub");
    std::string picture;
    // 300 rounds of all 256 byte values make 76800 bytes, more than 64 KiB, with zero bytes and
    // line ends among them.
    for (int i = 0; i < 300; ++i)
        for (int b = 0; b < 256; ++b) picture += static_cast<char>(b);
    ASSERT_TRUE(WriteFileAtomic(folder / "a.json", R"({"x": 1})"));
    ASSERT_TRUE(WriteFileAtomic(folder / "sub/b.png", picture));
    ASSERT_TRUE(WriteFileAtomic(folder / "sub/empty.txt", ""));
    ASSERT_TRUE(WriteFileAtomic(folder / "z", std::string("\0\1", 2)));
    EXPECT_EQ(ContentDigest(folder.path()), "9143c7dca88082add98fc313696e2e0ccf0fb1312ec6e92d83ac14ce4fcad38f");
    // Path and size stay the same and only the last byte goes from 1 to 2, so a changed digest can
    // come only from the file's bytes.
    ASSERT_TRUE(WriteFileAtomic(folder / "z", std::string("\0\2", 2)));
    EXPECT_NE(ContentDigest(folder.path()), "9143c7dca88082add98fc313696e2e0ccf0fb1312ec6e92d83ac14ce4fcad38f");
}

TEST(Replay, InputFedAgainGivesTheSameState) {
    // What a recorder sees of the feeding calls, applied to a second state, leaves it as the first.
    InputState first, second;
    std::vector<InputEvent> seen;
    // Must be set before the first feeding call, because the second state learns of the input only
    // through the events gathered here.
    first.SetRecorder([&](const InputEvent& e) { seen.push_back(e); });
    first.SetKey(KeyCode::W, true);
    first.SetMouse({100, 200}, 0b011);
    first.AddMouseMotion({3, -4});
    first.AddMouseWheel(2);
    first.SetGamepadAxis(GamepadAxis::LeftX, 0.75f);
    first.SetAxis("Vertical", -1);
    first.SetButton("Jump", true);
    for (const InputEvent& e : seen) second.Apply(e);
    // Both states are sampled once with the same step, after all events are in, so a difference
    // between them can come only from the events.
    first.Sample(1.0f / 60);
    second.Sample(1.0f / 60);
    EXPECT_EQ(second.GetKey(KeyCode::W), first.GetKey(KeyCode::W));
    // Some checks use a fixed value instead of the first state's, so two states that had both lost
    // the input would not pass as equal. Mouse1 is held because of the second bit in the 0b011
    // above.
    EXPECT_EQ(second.GetKey(KeyCode::Mouse1), true);
    EXPECT_EQ(second.mousePosition().x, first.mousePosition().x);
    EXPECT_EQ(second.mouseDelta().y, first.mouseDelta().y);
    EXPECT_EQ(second.mouseWheel(), first.mouseWheel());
    EXPECT_EQ(second.gamepadAxis(GamepadAxis::LeftX), 0.75f);
    EXPECT_EQ(second.GetAxis("Vertical"), first.GetAxis("Vertical"));
    EXPECT_EQ(second.GetButton("Jump"), true);
}

}  // namespace
}  // namespace mm::app
