/*
 * Turns sound files and tone descriptions into clips of interleaved float samples. LoadAsset picks
 * the route by file extension: WAV bytes go through a chunk walk and are decoded sample by sample,
 * while JSON is validated and synthesised as a sine wave. Both give a clip without a path, which
 * LoadAsset then fills in together with the name. Malformed WAV input ends in a ContentError, so
 * no half-read clip is returned.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/services/Files.h"
#include "platform/core/Content.h"
#include "platform/core/ContentRead.h"

namespace mm {
namespace {

namespace fs = std::filesystem;

// Assembling the value from single bytes gives the same result on any host byte order and needs no
// alignment of the pointer.
uint32_t Le32(const unsigned char* b) {
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}
uint16_t Le16(const unsigned char* b) {
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

// Maps one stored sample to a float; integer formats divide by half their range, so 16-bit -32768
// becomes -1 and 32767 just under 1. The caller must have checked the bit depth, as the default
// case takes anything else for 32-bit.
float DecodeSample(const unsigned char* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        const uint32_t u = Le32(p);
        std::memcpy(&f, &u, sizeof f);
        // NaN and infinity become silence here; clamping alone is no dependable guard against NaN.
        return std::isfinite(f) ? Mathf::Clamp(f, -1.0f, 1.0f) : 0.0f;
    }
    switch (bits) {
        case 8:
            return (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit WAV is unsigned
        case 16:
            return static_cast<int16_t>(Le16(p)) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that their sign bit lands in bit 31,
            // and the shift back down copies it: FF FF FF becomes FFFFFF00, then -1.
            int32_t v =
                static_cast<int32_t>((uint32_t(p[0]) << 8) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 24)) >> 8;
            return v / 8388608.0f;
        }
        default:
            return static_cast<int32_t>(Le32(p)) / 2147483648.0f;
    }
}

// A tone file: a sine wave of `tone` Hz for `seconds`, at `volume`.
struct Tone {
    float tone = 0;
    float seconds = 0;
    float volume = 1;

    static void Describe(TypeInfo<Tone>& t) {
        t.Field("tone", &Tone::tone).Field("seconds", &Tone::seconds).Field("volume", &Tone::volume);
    }
};

std::shared_ptr<AudioClip> ToneFromJson(const std::string& text, const std::string& path) {
    const Json j = ParseContentJson(text, path);
    const ReadContext ctx = FileContext(path);
    if (!j.is_object()) ctx.Fail("a tone file holds an object { \"tone\": hz, \"seconds\": s, \"volume\": v }");
    Tone t;
    FieldCodec<Tone>::Read(t, j, ctx);
    // Presence is checked apart from the ranges because a missing tone would stay 0, which is a
    // valid, silent pitch.
    if (!j.contains("tone") || !j.contains("seconds")) ctx.Fail("a tone needs \"tone\" and \"seconds\"");
    // The ranges are written as negated conditions so that NaN, which fails every comparison, is
    // rejected too.
    if (!(t.tone >= 0 && t.tone <= 20000)) ctx.Child("tone").Fail("the tone must be 0..20000 Hz");
    if (!(t.seconds > 0 && t.seconds <= 600))
        ctx.Child("seconds").Fail("the length must be more than 0 and at most 600 seconds");
    if (!(t.volume >= 0 && t.volume <= 1)) ctx.Child("volume").Fail("the volume must be 0..1");
    return AudioClip::Tone(t.tone, t.seconds, t.volume);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string_view bytes, const std::string& where) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> { throw ContentError(where + ": " + why); };
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");

    // These are filled in as chunks turn up and judged only after the loop, so the data chunk may
    // come before the format chunk. A repeated chunk replaces the earlier one.
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0, blockAlign = 0;
    bool haveFormat = false;
    const unsigned char* data = nullptr;
    uint32_t dataSize = 0;
    // Chunks follow one another, each padded to an even length; unknown ones (LIST, fact, ...) are skipped.
    for (size_t at = 12; at + 8 <= size;) {
        const uint32_t chunkSize = Le32(b + at + 4);
        const size_t body = at + 8;
        // The loop condition guarantees body <= size, so this subtraction cannot wrap, and the
        // check keeps the reads below within the buffer.
        if (chunkSize > size - body)
            return fail("chunk \"" + std::string(bytes.substr(at, 4)) + "\" runs past the end of the file");
        if (std::memcmp(b + at, "fmt ", 4) == 0) {
            if (chunkSize < 16) return fail("the format chunk is too short");
            format = Le16(b + body);
            channels = Le16(b + body + 2);
            rate = Le32(b + body + 4);
            blockAlign = Le16(b + body + 12);
            bits = Le16(b + body + 14);
            // The code sits in bytes 24 and 25 of the chunk, hence the minimum of 26.
            if (format == 0xFFFE && chunkSize >= 26) format = Le16(b + body + 24);  // extensible: the sub-format's code
            haveFormat = true;
        } else if (std::memcmp(b + at, "data", 4) == 0) {
            data = b + body;
            dataSize = chunkSize;
        }
        // An odd size skips one pad byte: a 5-byte body at 20 puts the next chunk at 26. If the
        // last pad byte is absent, the loop just ends.
        at = body + chunkSize + (chunkSize & 1);
    }
    if (!haveFormat) return fail("no format chunk");
    if (!data) return fail("no data chunk");
    const bool isFloat = format == 3;
    if (format != 1 && format != 3)
        return fail("unsupported sample format " + std::to_string(format) + " (PCM or float only)");
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return fail("unsupported " + std::to_string(bits) + "-bit samples");
    if (channels < 1 || channels > 8) return fail("unsupported channel count " + std::to_string(channels));
    if (rate < 1000 || rate > 384000) return fail("unsupported sample rate " + std::to_string(rate));
    const uint32_t frameBytes = static_cast<uint32_t>(channels) * static_cast<uint32_t>(bits / 8);
    // Decoding steps through tightly packed samples, so a layout with padding inside its frames
    // would be read at the wrong offsets. Stereo 16-bit must give 2 * 2 = 4.
    if (blockAlign != frameBytes)
        return fail("block size " + std::to_string(blockAlign) + " does not match the sample layout");

    auto clip = std::make_shared<AudioClip>();
    clip->channels_ = channels;
    clip->frequency_ = static_cast<int>(rate);
    // The division drops an incomplete last frame: 10 bytes of 4-byte frames give 2 frames.
    // frameBytes is not zero after the checks above.
    clip->samples_ = static_cast<int>(dataSize / frameBytes);
    clip->data_.resize(static_cast<size_t>(clip->samples_) * channels);
    const int step = bits / 8;
    for (size_t i = 0; i < clip->data_.size(); ++i) clip->data_[i] = DecodeSample(data + i * step, bits, isFloat);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Tone(float hz, float seconds, float volume, int frequency) {
    // Rounds to the nearest whole frame, so 0.2 s at 44100 Hz gives 8820; a negative length gives
    // an empty clip.
    const int frames = static_cast<int>(std::lround(Mathf::Max(seconds, 0.0f) * frequency));
    std::vector<float> samples(frames);
    // Phase advance per frame, in radians. Each sample multiplies it by its index in double
    // precision, so rounding errors do not add up over a long tone.
    const double step = 2.0 * 3.14159265358979 * hz / frequency;
    for (int i = 0; i < frames; ++i) samples[i] = static_cast<float>(std::sin(step * i)) * Mathf::Clamp01(volume);
    return FromSamples("tone", std::move(samples), 1, frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                  int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    clip->channels_ = Mathf::Max(channels, 1);
    clip->frequency_ = Mathf::Max(frequency, 1);
    clip->samples_ = static_cast<int>(interleaved.size() / clip->channels_);
    // Cuts off a partial last frame to keep data at samples * channels: 7 values in stereo become
    // 3 frames and 6 values.
    interleaved.resize(static_cast<size_t>(clip->samples_) * clip->channels_);
    clip->data_ = std::move(interleaved);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::string& path) {
    const bool wav = path.ends_with(".wav"), json = path.ends_with(".json");
    if (!wav && !json)
        throw ContentError("audio clip \"" + path + "\": expected a .wav file or a .json tone description");
    const fs::path file = ContentFile(path);  // stays inside the content folder
    std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) throw ContentError("audio clip \"" + path + "\": no such file in the content folder");
    std::shared_ptr<AudioClip> clip = wav ? FromWav(*bytes, path) : ToneFromJson(*bytes, path);
    clip->path_ = path;
    // Replaces the name the decoder left: a path ending in "hit.wav" gives "hit".
    clip->name_ = fs::path(path).stem().string();
    return clip;
}

}  // namespace mm
