/*
 * Sniffs the first bytes of a downloaded picture to pick libpng or libjpeg, then decodes into one
 * common layout: 8-bit RGBA, four bytes a pixel, bottom row first. Both decoders read the header
 * first and refuse a zero or oversized side before the pixel buffer is sized, so a small file that
 * claims huge dimensions costs no pixel memory. Failures travel back as false plus a reason, which
 * DecodePicture turns into nullopt. MakeSprite then takes the finished pixels over.
 */
#include "ads/PictureDecoder.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/render/PictureSprite.h"

namespace Adq {
namespace {

bool IsPng(std::string_view b) {
    // png_sig_cmp returns 0 on a match; the length test comes first so that eight bytes are there
    // to compare.
    return b.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(b.data()), 0, 8) == 0;
}
bool IsJpeg(std::string_view b) {
    // The casts matter where char is signed: a byte 0xFF would read as -1 there and never equal
    // 0xFF.
    return b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8 &&
           static_cast<unsigned char>(b[2]) == 0xFF;
}

// Returning false lets a decoder record the reason and leave in one statement; a null `error`
// drops the text.
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

bool DecodePng(std::string_view bytes, int maxSide, Picture& out, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return Fail(error, std::string("damaged PNG: ") + image.message);
    // The sides are unsigned in libpng, so the limit is cast to match. With maxSide 1024,
    // 1024x1024 passes and 1025x10 is refused.
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(maxSide) ||
        image.height > static_cast<png_uint_32>(maxSide)) {
        // Beginning the read allocated libpng's internal state, which has to be released on this
        // early way out. The width and height in the struct stay readable for the message.
        png_image_free(&image);
        return Fail(error, "PNG of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                               " pixels is outside the limit of " + std::to_string(maxSide));
    }
    // The format must be set before the size and stride macros below, which compute from it.
    // Palette, grey and RGB files are converted to RGBA by libpng.
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // A negative stride stores the bottom row first.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), stride, nullptr)) {
        const std::string why = image.message;
        png_image_free(&image);
        return Fail(error, "damaged PNG: " + why);
    }
    png_image_free(&image);
    return true;
}

// The manager has to stay the first member: libjpeg hands back a pointer to it, and OnJpegError
// casts that pointer to the whole struct.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's default handler ends the process and the library does not expect this function to
// return, so it jumps back to the setjmp in DecodeJpeg.
[[noreturn]] void OnJpegError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void OnJpegMessage(j_common_ptr, int) {}  // warnings of damaged data are not worth a log line

// Only plain data lives in this frame across setjmp; the pixels go to `out`, owned by the caller.
bool DecodeJpeg(std::string_view bytes, int maxSide, Picture& out, std::string* error) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    std::memset(&info, 0, sizeof info);
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnJpegError;
    errors.manager.emit_message = OnJpegMessage;
    errors.message[0] = '\0';
    // Reached a second time, with a nonzero value, when any libjpeg call below fails. It must
    // stand before the first of them, and the zeroed `info` keeps the destroy valid even if
    // creation itself failed.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        out.rgba.clear();
        return Fail(error, std::string("damaged JPEG: ") + errors.message);
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > static_cast<JDIMENSION>(maxSide) ||
        info.image_height > static_cast<JDIMENSION>(maxSide)) {
        const unsigned w = info.image_width, h = info.image_height;
        jpeg_destroy_decompress(&info);
        return Fail(error, "JPEG of " + std::to_string(w) + "x" + std::to_string(h) +
                               " pixels is outside the limit of " + std::to_string(maxSide));
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    while (info.output_scanline < info.output_height) {
        // Scanlines arrive top first and are written from the end of the buffer. For a 10x4
        // picture, scanline 0 goes to row 3, byte offset 3 * 10 * 4 = 120, and scanline 3 to
        // offset 0.
        const size_t fromBottom = static_cast<size_t>(info.output_height - 1 - info.output_scanline);
        JSAMPROW row = out.rgba.data() + fromBottom * static_cast<size_t>(out.width) * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

// The content decides the format, so a wrong file extension or content type does no harm. Whatever
// a failed decoder left in `out` is dropped here.
std::optional<Picture> DecodePicture(std::string_view bytes, int maxSide, std::string* error) {
    Picture out;
    bool ok = false;
    if (IsPng(bytes))
        ok = DecodePng(bytes, maxSide, out, error);
    else if (IsJpeg(bytes))
        ok = DecodeJpeg(bytes, maxSide, out, error);
    else
        ok = Fail(error, "neither a PNG nor a JPEG picture");
    if (!ok) return std::nullopt;
    return out;
}

std::shared_ptr<mm::Sprite> MakeSprite(Picture picture, const std::string& source) {
    // "a/b/icon.png" gives "icon.png"; a source without a slash is used whole.
    const size_t slash = source.find_last_of('/');
    std::string name = slash == std::string::npos ? source : source.substr(slash + 1);
    return mm::render::MakePictureSprite(std::move(name), picture.width, picture.height, std::move(picture.rgba));
}

}  // namespace Adq
