/*
 * Loads font files, bakes each requested face and size into a one-channel texture atlas, and lays
 * out UTF-8 text with it. Fonts::Load must succeed before Fonts::Get returns an atlas; Get builds
 * one on first use and caches it by weight and height. Since Build and the atlas destructor call
 * OpenGL, both need a current context. Measuring, placing and wrapping all decode through
 * NextCodepoint and look glyphs up with Find, so widths and drawn positions agree.
 */
#include "platform/render/Font.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace mm::render {
namespace {

// Code point ranges baked into every atlas: Latin-1 and the symbols menus use (bullet, ellipsis,
// arrows, triangles of drop-downs).
constexpr std::pair<int, int> kRanges[] = {{32, 224},   {0x2013, 2}, {0x2022, 1}, {0x2026, 1},
                                           {0x2190, 4}, {0x25B2, 1}, {0x25BC, 1}};

// Icons of the Font Awesome face baked beside the text, by their code points in its private area: check,
// close, lock, star, heart, clock, refresh, play, pause, fast-forward, back and forward arrows and
// chevrons, volume off and on, home, question, tint (water), fire, cart, gift, banknote (coins), bomb,
// warning, trophy, cog (settings), crosshairs (the gun's aim).
constexpr int kIcons[] = {0xF00C, 0xF00D, 0xF023, 0xF005, 0xF004, 0xF017, 0xF021, 0xF04B, 0xF04C, 0xF050,
                          0xF060, 0xF061, 0xF053, 0xF054, 0xF026, 0xF028, 0xF015, 0xF128, 0xF043, 0xF06D,
                          0xF07A, 0xF06B, 0xF0D6, 0xF1E2, 0xF071, 0xF091, 0xF013, 0xF05B};

std::vector<unsigned char> ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // An unreadable file gives an empty vector, which the callers take to mean the face is
    // missing.
    if (!in) return {};
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// The folders searched for the DejaVu faces and the icon face: $MECHMORPH_FONT_DIR, then the system's
// fonts-dejavu-core and fonts-font-awesome.
std::vector<std::filesystem::path> FontFolders() {
    // The order is the priority, because Load keeps the first copy it finds of each file.
    std::vector<std::filesystem::path> out;
    if (const char* dir = std::getenv("MECHMORPH_FONT_DIR"); dir && *dir) out.emplace_back(dir);
    out.emplace_back("/usr/share/fonts/truetype/dejavu");
    out.emplace_back("/usr/share/fonts/truetype/font-awesome");
    return out;
}

}  // namespace

// Decodes one character and moves i past it; i must be inside s. At least one byte is consumed on
// every call, so loops over bad text still end. The bytes E2 80 A6 give 2, then 0x80, then 0x2026,
// the ellipsis.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    // A continuation byte (0x80 to 0xBF) cannot start a character.
    if (extra < 0) return '?';
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so the next call starts with it and
        // no valid character is lost.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

bool FontAtlas::Build(const std::vector<unsigned char>& ttf, const std::vector<unsigned char>& icons, int pixelHeight) {
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) return false;
    // A size step of headroom for the icons.
    const int room = pixelHeight + pixelHeight / 4;
    // Height 32 gives room 40 and a 512 texture; height 16 gives room 20 and 256.
    const int side = room <= 24 ? 256 : room <= 48 ? 512 : room <= 96 ? 1024 : 2048;
    std::vector<unsigned char> alpha(static_cast<size_t>(side) * side);
    stbtt_pack_context pack;
    // Stride 0 means tightly packed rows, and the one pixel of padding keeps linear filtering from
    // picking up a neighbouring glyph.
    if (!stbtt_PackBegin(&pack, alpha.data(), side, side, 0, 1, nullptr)) return false;
    std::vector<stbtt_packedchar> packed;
    size_t total = 0;
    for (auto [first, count] : kRanges) total += static_cast<size_t>(count);
    // Sized once before the ranges take pointers into it; growing it later would leave those
    // pointers dangling.
    packed.resize(total);
    std::vector<stbtt_pack_range> ranges;
    size_t offset = 0;
    for (auto [first, count] : kRanges) {
        stbtt_pack_range r{};
        r.font_size = static_cast<float>(pixelHeight);
        r.first_unicode_codepoint_in_range = first;
        r.num_chars = count;
        // Each range writes to its own stretch of packed: the first fills 0 to 223, and the arrows
        // at 0x2190 start at 228.
        r.chardata_for_range = packed.data() + offset;
        ranges.push_back(r);
        offset += static_cast<size_t>(count);
    }
    stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    // Icons sit on the text's baseline at the text's size; a missing icon face leaves them out ('?').
    std::vector<stbtt_packedchar> iconPacked(std::size(kIcons));
    stbtt_fontinfo iconInfo;
    const bool haveIcons =
        !icons.empty() && stbtt_InitFont(&iconInfo, icons.data(), stbtt_GetFontOffsetForIndex(icons.data(), 0));
    if (haveIcons) {
        stbtt_pack_range r{};
        r.font_size = static_cast<float>(pixelHeight) * 0.9f;
        // stb declares this pointer non-const but only reads the list.
        r.array_of_unicode_codepoints = const_cast<int*>(kIcons);
        r.num_chars = static_cast<int>(std::size(kIcons));
        r.chardata_for_range = iconPacked.data();
        stbtt_PackFontRanges(&pack, icons.data(), 0, &r, 1);
    }
    // Frees the packer's own bookkeeping; the pixels in alpha stay for the upload.
    stbtt_PackEnd(&pack);

    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelHeight));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * scale;
    // Descent is negative in font units, so subtracting it adds its depth. As the scale maps
    // ascent minus descent to pixelHeight, the result is pixelHeight plus the scaled gap.
    lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;

    // stb measures y downwards from the baseline; glyph quads here go upwards.
    auto glyphOf = [side](const stbtt_packedchar& p) {
        // With yoff = -12 and yoff2 = 3 the quad runs from -3 to 12 around the baseline. The
        // bottom edge takes y1 as its v because the lower bitmap row has the larger y.
        return Glyph{p.xoff,
                     -p.yoff2,
                     p.xoff2,
                     -p.yoff,
                     static_cast<float>(p.x0) / side,
                     static_cast<float>(p.y1) / side,
                     static_cast<float>(p.x1) / side,
                     static_cast<float>(p.y0) / side,
                     p.xadvance};
    };
    // Walks the ranges in the same order as the packing above, so offset finds the same entries
    // again.
    offset = 0;
    for (auto [first, count] : kRanges) {
        for (int k = 0; k < count; ++k)
            glyphs_[static_cast<uint32_t>(first + k)] = glyphOf(packed[offset + static_cast<size_t>(k)]);
        offset += static_cast<size_t>(count);
    }
    if (haveIcons)
        for (size_t k = 0; k < std::size(kIcons); ++k)
            glyphs_[static_cast<uint32_t>(kIcons[k])] = glyphOf(iconPacked[k]);
    // The atlas rows run top-down as GL rows bottom-up: the v coordinates above already account for it.
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // This is context-wide state and stays set for later uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Samples read as white with the coverage as alpha, so multiplying by a text colour tints the
    // glyph.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    return true;
}

FontAtlas::~FontAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

// Unknown characters fall back to '?', which the first baked range contains, so null comes back
// only from an atlas that was not built.
const FontAtlas::Glyph* FontAtlas::Find(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return &it->second;
    it = glyphs_.find('?');
    return it == glyphs_.end() ? nullptr : &it->second;
}

// Sums the advances without kerning. A newline is not in the baked ranges and would count as a
// '?', so text should be split into lines first.
float FontAtlas::Measure(std::string_view utf8) const {
    float w = 0;
    for (size_t i = 0; i < utf8.size();)
        if (const Glyph* g = Find(NextCodepoint(utf8, i))) w += g->advance;
    return w;
}

// y is the baseline, since glyph quads are stored relative to it, and x serves as the moving pen.
void FontAtlas::Place(std::string_view utf8, float x, float y, std::vector<PlacedGlyph>& out) const {
    for (size_t i = 0; i < utf8.size();) {
        const Glyph* g = Find(NextCodepoint(utf8, i));
        if (!g) continue;
        // Glyphs without width, such as the space, produce no quad but still move the pen.
        if (g->x1 > g->x0) out.push_back({x + g->x0, y + g->y0, x + g->x1, y + g->y1, g->u0, g->v0, g->u1, g->v1});
        x += g->advance;
    }
}

// Each face is searched for separately, so they may come from different folders. Missing icons are
// not an error, and faces already loaded are kept on a repeated call.
bool Fonts::Load(std::string* error) {
    for (const auto& folder : FontFolders()) {
        if (regular_.empty()) regular_ = ReadFile(folder / "DejaVuSans.ttf");
        if (bold_.empty()) bold_ = ReadFile(folder / "DejaVuSans-Bold.ttf");
        if (icons_.empty()) icons_ = ReadFile(folder / "fontawesome-webfont.ttf");
    }
    if (regular_.empty() && bold_.empty()) {
        if (error) *error = "DejaVuSans.ttf not found (install fonts-dejavu-core or set MECHMORPH_FONT_DIR)";
        return false;
    }
    // One text face is enough, as it stands in for the other; after success neither is empty,
    // which is why Get tests only regular_.
    if (regular_.empty()) regular_ = bold_;
    if (bold_.empty()) bold_ = regular_;
    return true;
}

const FontAtlas* Fonts::Get(bool bold, int pixelHeight) {
    if (regular_.empty()) return nullptr;
    // Clamped before the lookup, so requests for 300 and 256 share one atlas.
    pixelHeight = pixelHeight < 4 ? 4 : (pixelHeight > 256 ? 256 : pixelHeight);
    auto& slot = atlases_[{bold, pixelHeight}];
    if (!slot) {
        slot = std::make_unique<FontAtlas>();
        // A failed build empties the slot again, so the next request retries. Atlases live behind
        // unique_ptr, so pointers handed out earlier survive when other sizes are added.
        if (!slot->Build(bold ? bold_ : regular_, icons_, pixelHeight)) slot.reset();
    }
    return slot.get();
}

// Fills lines greedily. With words 30, 40 and 50 wide, spaces of 5 and a limit of 80, the first
// two fit at 75 and the third would make 130, so it starts a new line.
std::vector<std::string> WrapLines(const FontAtlas& font, std::string_view text, float maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= lets empty text give one empty line, and a trailing newline a last empty one.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view paragraph = text.substr(start, end - start);
        std::string line;
        size_t i = 0;
        while (i <= paragraph.size()) {
            size_t space = paragraph.find(' ', i);
            if (space == std::string_view::npos) space = paragraph.size();
            const std::string_view word = paragraph.substr(i, space - i);
            const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            // An empty line accepts its word whatever the width, so a word longer than maxWidth
            // stays whole and overflows.
            if (!line.empty() && font.Measure(candidate) > maxWidth) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = candidate;
            }
            // At the last word this passes the end of the paragraph, which stops the inner loop.
            i = space + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace mm::render
