#pragma once
// Texture: a picture for materials, skies and UI sprites. A ".png" under content (decoded with
// stb_image), or a ".json" recipe generated at load:
//   { "generator": "checker", "size": [64, 64], "colors": ["#ffffff", "#202020"], "cells": 8 }
// generators: solid, checker, stripes, gradient (vertical, colours bottom to top), noise (seeded).
// Pixels stay in memory as RGBA8, bottom row first (as OpenGL takes them); the GPU copy follows `version`.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace mm {

/// How a texture is sampled between texels.
enum class FilterMode { Point, Bilinear };
/// What happens past the edges of a texture.
enum class TextureWrapMode { Repeat, Clamp };

/// An RGBA picture.
class Texture {
public:
    std::string name;  ///< file name without folder and extension (or the name given in code)
    std::string path;  ///< content path it was loaded from; empty for textures made in code
    FilterMode filterMode = FilterMode::Bilinear;        ///< sampling between texels
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;  ///< sampling past the edges

    /// Width in texels.
    int width() const { return width_; }
    /// Height in texels.
    int height() const { return height_; }
    /// RGBA8 texels, bottom row first, width * height * 4 bytes.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    /// Bumped by every change of the texels; the drawing layer re-uploads when it moves.
    uint64_t version() const { return version_; }

    /// The texel at (x, y), x from the left, y from the bottom; out-of-range coordinates are clamped.
    Color GetPixel(int x, int y) const;
    /// Replaces one texel (ignored outside the picture).
    void SetPixel(int x, int y, Color c);

    /// Loads a ".png" or a ".json" recipe under content; ContentError naming the file (and field) otherwise.
    static std::shared_ptr<Texture> LoadAsset(const std::string& path);
    /// Decodes PNG bytes; `where` names the source in errors.
    static std::shared_ptr<Texture> FromPng(std::string_view bytes, const std::string& where);
    /// Runs a recipe (the JSON object of a ".json" texture); `where` names the file in errors.
    static std::shared_ptr<Texture> Generate(const std::string& recipeJson, const std::string& where);
    /// A texture of one colour.
    static std::shared_ptr<Texture> Solid(std::string name, Color c, int width = 1, int height = 1);
    /// A texture from RGBA8 texels, bottom row first (size must be width * height * 4).
    static std::shared_ptr<Texture> FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

}  // namespace mm
