// Loading sound files: WAV headers and samples, tone descriptions, and the errors bad files give.
#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/core/Content.h"
#include "platform/services/Resources.h"
#include "tests/TempFolder.h"
#include "tests/platform/ui/UiFixture.h"

namespace mm::test {
namespace {

// Appends the lowest byte first, as WAV files store numbers: 0x01020304 becomes 04 03 02 01.
// Shifting the value instead of copying its memory gives the same bytes on any machine.
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}

// A 16-bit PCM WAV; an odd-sized LIST chunk before the data checks that padding is honoured.
std::string Wav16(int channels, int rate, const std::vector<int16_t>& samples) {
    // The format chunk is 16 bytes: sample format, channels, rate, bytes per second, bytes per
    // frame and bits per sample. Stereo at 8000 Hz gives 32000 bytes per second and 4 per frame.
    std::string fmt;
    Put16(fmt, 1);
    Put16(fmt, static_cast<uint16_t>(channels));
    Put32(fmt, static_cast<uint32_t>(rate));
    Put32(fmt, static_cast<uint32_t>(rate * channels * 2));
    Put16(fmt, static_cast<uint16_t>(channels * 2));
    Put16(fmt, 16);
    std::string body = "WAVE";
    body += "fmt ";
    Put32(body, static_cast<uint32_t>(fmt.size()));
    body += fmt;
    body += "LIST";
    // The size says 3 although four bytes follow: the padding byte is not counted, and a reader
    // that forgets it looks for the next chunk one byte early.
    Put32(body, 3);
    body += std::string("abc") + '\0';
    body += "data";
    Put32(body, static_cast<uint32_t>(samples.size() * 2));
    for (int16_t v : samples) Put16(body, static_cast<uint16_t>(v));
    std::string file = "RIFF";
    // Counts what follows this field, "WAVE" included, but not the 8 bytes of "RIFF" and the size
    // itself.
    Put32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

class AudioClipTest : public UiFixture {
protected:
    AudioClipTest() : previousRoot_(ContentRoot()) {
        // An ofstream does not create folders, so "sounds" must exist before the first Write.
        std::filesystem::create_directories(folder_ / "sounds");
        SetContentRoot(folder_.path());
    }
    // Runs before the members are destroyed, so the root no longer points into the temporary
    // folder when that goes.
    ~AudioClipTest() override { SetContentRoot(previousRoot_); }
    void Write(const std::string& relative, const std::string& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file before a test loads it. Binary mode keeps line-end bytes from being translated.
        std::ofstream(folder_ / relative, std::ios::binary) << bytes;
    }
    TempFolder folder_;
    std::filesystem::path previousRoot_;
};

TEST_F(AudioClipTest, WavHeaderGivesLengthChannelsAndRateAndTheSamplesAreKept) {
    std::vector<int16_t> samples(2 * 4000);  // stereo, 4000 frames at 8000 Hz: half a second
    // Samples are divided by 32768: 16384 becomes 0.5 and the lowest value, -32768, exactly -1.
    samples[0] = 16384;
    samples[1] = -32768;
    Write("sounds/beep.wav", Wav16(2, 8000, samples));
    auto clip = AudioClip::LoadAsset("sounds/beep.wav");
    EXPECT_EQ(clip->name(), "beep");
    EXPECT_EQ(clip->path(), "sounds/beep.wav");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 8000);
    // Counts frames, not single values: the 8000 interleaved values checked below are 4000 for
    // each of two channels.
    EXPECT_EQ(clip->samples(), 4000);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    ASSERT_EQ(clip->data().size(), 8000u);
    EXPECT_FLOAT_EQ(clip->data()[0], 0.5f);
    EXPECT_FLOAT_EQ(clip->data()[1], -1.0f);
}

TEST_F(AudioClipTest, MalformedWavFilesAreContentErrorsThatNameTheFile) {
    const std::string good = Wav16(1, 22050, std::vector<int16_t>(100));
    // Offsets count from the start of the file. The format chunk's contents begin at 20, so 20 is
    // the sample format, 22 the channel count and 34 the bits per sample; each value here fits the
    // low byte.
    auto withByte = [&](size_t at, char value) {
        std::string s = good;
        s[at] = value;
        return s;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    // Cutting 10 bytes leaves 190 of the 200 the data chunk announces. The first 36 bytes end
    // right after the format chunk, so the file is well formed up to there but has no samples.
    const Case cases[] = {
        {"empty", "", "not a RIFF/WAVE file"},
        {"not RIFF", withByte(0, 'X'), "not a RIFF/WAVE file"},
        {"truncated data", good.substr(0, good.size() - 10), "runs past the end"},
        {"ADPCM", withByte(20, 2), "unsupported sample format 2"},
        {"12-bit", withByte(34, 12), "unsupported 12-bit"},
        {"no channels", withByte(22, 0), "channel count 0"},
        {"no data chunk", good.substr(0, 36), "no data chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("sounds/bad.wav", c.bytes);
        try {
            AudioClip::LoadAsset("sounds/bad.wav");
            // Reached just when nothing was thrown; without it an accepted bad file would pass the
            // test.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("sounds/bad.wav"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
}

TEST_F(AudioClipTest, ToneDescriptionsSynthesiseAtLoad) {
    Write("sounds/click.json", R"({ "tone": 1000, "seconds": 0.25, "volume": 0.5 })");
    auto clip = AudioClip::LoadAsset("sounds/click.json");
    EXPECT_EQ(clip->name(), "click");
    EXPECT_NEAR(clip->length(), 0.25f, 1e-4f);
    float peak = 0;
    // The peak over a quarter second, 250 periods of the tone, comes close to the requested volume
    // even if no sample falls exactly on a crest.
    for (float s : clip->data()) peak = std::max(peak, std::abs(s));
    EXPECT_NEAR(peak, 0.5f, 0.01f);

    // A description with "gain" is refused as a whole, not loaded with that entry ignored.
    Write("sounds/loud.json", R"({ "tone": 1000, "seconds": 0.25, "gain": 2 })");
    EXPECT_THROW(AudioClip::LoadAsset("sounds/loud.json"), ContentError);
    Write("sounds/long.json", R"({ "tone": 1000, "seconds": 0 })");
    EXPECT_THROW(AudioClip::LoadAsset("sounds/long.json"), ContentError);
}

TEST_F(AudioClipTest, PathsMustNameAnExistingSoundInsideContent) {
    // The file exists, so the paths below that resemble it fail for their extension or their form,
    // not because there is no sound.
    Write("sounds/ok.wav", Wav16(1, 8000, std::vector<int16_t>(8)));
    for (const char* path : {"sounds/missing.wav", "sounds/ok.mp3", "../sounds/ok.wav", "/sounds/ok.wav"}) {
        SCOPED_TRACE(path);
        try {
            AudioClip::LoadAsset(path);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace mm::test
