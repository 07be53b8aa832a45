#pragma once
// Fonts for UI text: DejaVu Sans (regular and bold) rasterised with stb_truetype into one atlas per
// face and pixel size, covering Latin-1, a few symbols and the game's icons from Font Awesome (its code
// points U+F000 and up; see kIcons in Font.cpp). Text is laid out in screen pixels.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Gl.h"

namespace mm::render {

/// One glyph placed on the screen: a quad in pixels and its place in the atlas.
struct PlacedGlyph {
    float x0, y0, x1, y1;  ///< screen pixels, y up
    float u0, v0, u1, v1;  ///< atlas coordinates
};

/// A face at one pixel size.
class FontAtlas {
public:
    /// Rasterises the font file's bytes at `pixelHeight`, with the icons of the icon face's bytes (none
    /// when empty); false when the text bytes are not a font.
    bool Build(const std::vector<unsigned char>& ttf, const std::vector<unsigned char>& icons, int pixelHeight);
    ~FontAtlas();
    /// The GL texture (alpha in its red channel, shown as white with that alpha).
    GLuint texture() const { return texture_; }
    /// Distance between baselines, pixels.
    float lineHeight() const { return lineHeight_; }
    /// Baseline below the top of a line, pixels.
    float ascent() const { return ascent_; }
    /// Width of a line of text, pixels.
    float Measure(std::string_view utf8) const;
    /// Appends the glyphs of one line whose baseline starts at (x, y).
    void Place(std::string_view utf8, float x, float y, std::vector<PlacedGlyph>& out) const;

private:
    struct Glyph {
        float x0, y0, x1, y1, u0, v0, u1, v1, advance;
    };
    const Glyph* Find(uint32_t codepoint) const;
    std::map<uint32_t, Glyph> glyphs_;
    GLuint texture_ = 0;
    float lineHeight_ = 0;
    float ascent_ = 0;
};

/// The faces and their atlases.
class Fonts {
public:
    /// Reads the font files; false with the reason when neither face is found.
    bool Load(std::string* error);
    /// The atlas for a face at a pixel size (built on first use); null when the fonts did not load.
    const FontAtlas* Get(bool bold, int pixelHeight);

private:
    std::vector<unsigned char> regular_, bold_, icons_;
    std::map<std::pair<bool, int>, std::unique_ptr<FontAtlas>> atlases_;
};

/// Splits text into lines no wider than maxWidth pixels (at spaces; a word longer than a line stays
/// whole); newlines always break.
std::vector<std::string> WrapLines(const FontAtlas& font, std::string_view text, float maxWidth);
/// Next Unicode code point of UTF-8 text at `i` (advancing i); malformed bytes read as '?'.
uint32_t NextCodepoint(std::string_view s, size_t& i);

}  // namespace mm::render
