// Textures from PNG files and recipes, composite models from content, and the errors bad files give.
#include <stb/stb_image_write.h>

#include "platform/render/Mesh.h"
#include "platform/render/Model.h"
#include "platform/render/Texture.h"
#include "tests/platform/render/RenderFixture.h"

namespace mm::test {
namespace {

using TextureTest = RenderFixture;
using ModelTest = RenderFixture;

// Makes PNG files in memory, so the texture tests need no stored pictures; they and the model
// tests write small files into the fixture's content folder, load them by the same relative path
// and check the result or the error text. The writer hands its output to the callback, which
// appends it to the string passed as context. The pixels must hold w * h * 4 bytes, top row first,
// with w * 4 bytes from one row to the next.
std::string PngBytes(int w, int h, const std::vector<uint8_t>& rgbaTopDown) {
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
        &out, w, h, 4, rgbaTopDown.data(), w * 4);
    return out;
}

TEST_F(TextureTest, PngPicturesKeepTheBottomRowFirst) {
    // Top row red, bottom row blue, as a picture file stores it.
    const std::vector<uint8_t> px = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    Write("textures/Flag.png", PngBytes(2, 2, px));
    auto t = Texture::LoadAsset("textures/Flag.png");
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(t->name, "Flag");
    // Row 0 is the bottom of the picture, so the blue row that came second in the file is read at
    // y = 0. The red row is at y = 1.
    EXPECT_EQ(t->GetPixel(0, 0), Color::blue());
    EXPECT_EQ(t->GetPixel(1, 1), Color::red());
    // The escape ends before the P, which is no hex digit, so the file starts with the four bytes
    // of a real PNG signature and goes wrong only after them.
    Write("textures/Broken.png", "\x89PNG not really");
    // ContentErrorOf gives an empty string when nothing is thrown, so a load that wrongly succeeds
    // fails this check too.
    EXPECT_NE(ContentErrorOf([] {
                  Texture::LoadAsset("textures/Broken.png");
              }).find("textures/Broken.png: not a readable PNG"),
              std::string::npos);
}

TEST_F(TextureTest, RecipesMakeTheirPatterns) {
    Write("textures/Checker.json",
          R"({ "generator": "checker", "size": [4, 4], "colors": ["#ffffff", "#000000"], "cells": 2 })");
    Write("textures/Ramp.json", R"({ "generator": "gradient", "size": [1, 3], "colors": ["#000000", "#ffffff"] })");
    Write("textures/Noise.json",
          R"({ "generator": "noise", "size": [8, 8], "colors": ["#000000", "#ffffff"], "seed": 4 })");
    // The squares are 2 pixels wide here, so x = 2 is the first pixel of the next square. One step
    // sideways changes the colour, and one step sideways plus one up changes it back.
    auto checker = Texture::LoadAsset("textures/Checker.json");
    EXPECT_EQ(checker->GetPixel(0, 0), Color::white());
    EXPECT_EQ(checker->GetPixel(2, 0), Color::black());
    EXPECT_EQ(checker->GetPixel(2, 2), Color::white());
    auto ramp = Texture::LoadAsset("textures/Ramp.json");
    EXPECT_EQ(ramp->GetPixel(0, 0), Color::black());
    // The middle of three rows is halfway between the colours. The tolerance leaves room for 8-bit
    // rounding, where 128 / 255 is 0.502.
    EXPECT_NEAR(ramp->GetPixel(0, 1).r, 0.5f, 0.01f);
    EXPECT_EQ(ramp->GetPixel(0, 2), Color::white());
    auto a = Texture::LoadAsset("textures/Noise.json");
    // The same recipe is given as text under another name, so equal pixels also show that the name
    // has no part in the noise.
    auto b = Texture::Generate(
        R"({ "generator": "noise", "size": [8, 8], "colors": ["#000000", "#ffffff"], "seed": 4 })", "again");
    EXPECT_EQ(a->pixels(), b->pixels()) << "a seeded recipe gives the same picture every run";
}

TEST_F(TextureTest, BadRecipesNameTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each expected text is the path of the field inside the JSON, followed by the message or just
    // its beginning. Recipes that leave out the generator still get an error about the field under
    // test. A repeated key must be refused rather than one of its values quietly winning.
    const Case cases[] = {
        {R"({ "generator": "plasma", "colors": ["#ffffff"] })", ":/generator: unknown generator \"plasma\""},
        {R"({ "generator": "checker", "colors": ["#ffffff"] })",
         ":/colors: the checker generator needs at least 2 colours"},
        {R"({ "size": [0, 4], "colors": ["#ffffff"] })", ":/size: a texture's size"},
        {R"({ "size": [99999, 4], "colors": ["#ffffff"] })", ":/size: a texture's size"},
        {R"({ "colors": ["#ffffff"], "cells": 0 })", ":/cells: cells must be at least 1"},
        {R"({ "colors": ["#ffffff"], "filter": "smooth" })", ":/filter"},
        {R"({ "colors": ["#ffffff"], "tint": 1 })", ":/tint: unknown key"},
        {R"({ "colors": ["blue"] })", ":/colors/0"},
        {R"(not json)", ": not valid JSON"},
        {R"({ "colors": ["#ffffff"], "cells": 2, "cells": 3 })", ":/cells: the key appears twice"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A file of its own for each case, so the name in the error must belong to the recipe just
        // loaded.
        const std::string file = "textures/Bad" + std::to_string(n++) + ".json";
        Write(file, c.text);
        const std::string error = ContentErrorOf([&] { Texture::LoadAsset(file); });
        // Joining the file and the expected text demands that the path follows the file name
        // directly.
        EXPECT_NE(error.find(file + c.expected), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST_F(ModelTest, AModelListsItsMaterialSlotsAndPartsWithPoses) {
    Write("materials/Body.json", R"({ "color": "#808080" })");
    Write("materials/Eye.json", R"({ "shader": "Unlit", "color": "#00ffff" })");
    Write("models/Bot.json", R"({ "materials": ["materials/Body.json", "materials/Eye.json"],
        "parts": [ { "name": "Torso", "shape": "Cube", "position": [0, 1, 0], "scale": [1, 2, 1] },
                   { "name": "Eye", "shape": "Sphere", "position": [0, 2, 0.5], "rotation": [0, 90, 0], "material": 1 } ] })");
    auto m = Model::LoadAsset("models/Bot.json");
    // Stops here if a slot is missing, since the next line indexes the second one.
    ASSERT_EQ(m->materials.size(), 2u);
    EXPECT_EQ(m->materials[1]->name, "Eye");
    ASSERT_EQ(m->parts.size(), 2u);
    // The torso names no material and so gets slot 0, the first in the model's list.
    EXPECT_EQ(m->parts[0].material, 0);
    EXPECT_EQ(m->parts[1].shape, PrimitiveType::Sphere);
    // The part's pose: a point on the torso's top face lands 2 m up.
    EXPECT_NEAR(m->parts[0].LocalMatrix().MultiplyPoint3x4({0, 0.5f, 0}).y, 2.0f, 1e-5f);
    // MultiplyVector leaves out the part's position, so only rotation and scale count. The eye
    // gives no scale, and the expected length of 1 shows that it defaults to 1.
    const Vector3 eyeForward = m->parts[1].LocalMatrix().MultiplyVector(Vector3::forward());
    EXPECT_NEAR(eyeForward.x, 1.0f, 1e-5f) << "90 degrees about Y turns +Z to +X";
}

TEST_F(ModelTest, BadModelsNameTheFileAndTheField) {
    // An empty object is a valid material, so the errors below come from the model itself.
    Write("materials/M.json", R"({ })");
    struct Case {
        const char* text;
        const char* expected;
    };
    // Slots count from 0, so a model with one material has only slot 0 and asking for 1 is an
    // error. Missing parts are reported at the root, as there is no field to point to, but an
    // empty list at /parts. The last case has two faults, an empty list and an unknown key, and
    // the unknown key is the one reported.
    const Case cases[] = {
        {R"({ "materials": ["materials/M.json"], "parts": [ { "shape": "Cube" }, { "shape": "Cube", "material": 1 } ] })",
         ":/parts/1/material: material slot 1 does not exist (the model has 1 material)"},
        {R"({ "materials": ["materials/M.json"], "parts": [ { "shape": "Torus" } ] })",
         ":/parts/0/shape: unknown enumerator \"Torus\""},
        {R"({ "materials": ["materials/M.json"], "parts": [ { "position": [0, 0, 0] } ] })",
         ":/parts/0: a part needs a \"shape\""},
        {R"({ "materials": ["materials/M.json"], "parts": [ { "shape": "Cube", "size": 2 } ] })",
         ":/parts/0/size: unknown key"},
        {R"({ "materials": ["materials/M.json"], "parts": [ { "shape": "Cube", "scale": [1, 1] } ] })",
         ":/parts/0/scale"},
        {R"({ "materials": ["materials/Gone.json"], "parts": [ { "shape": "Cube" } ] })",
         ":/materials/0: material \"materials/Gone.json\""},
        {R"({ "materials": [], "parts": [ { "shape": "Cube" } ] })",
         ":/materials: a model needs at least one material"},
        {R"({ "materials": ["materials/M.json"] })", ":/: a model needs \"parts\""},
        {R"({ "materials": ["materials/M.json"], "parts": [] })", ":/parts: a model needs at least one part"},
        {R"({ "materials": ["materials/M.json"], "parts": [], "bones": [] })", ":/bones: unknown key"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string file = "models/Bad" + std::to_string(n++) + ".json";
        Write(file, c.text);
        const std::string error = ContentErrorOf([&] { Model::LoadAsset(file); });
        EXPECT_NE(error.find(file + c.expected), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(BuiltinMeshTest, ShapesHaveTheirSizesAndWellFormedTriangles) {
    struct Case {
        PrimitiveType type;
        Vector3 min, max;
    };
    // Capsule and cylinder are 2 high and 1 across, so at scale 1 they reach from -1 to 1 in y.
    // The plane is 10 x 10 and the quad 1 x 1; each is flat along one axis, where min and max are
    // both 0.
    const Case cases[] = {
        {PrimitiveType::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}},
        {PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        const MeshData& m = BuiltinMesh(c.type);
        SCOPED_TRACE(static_cast<int>(c.type));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(m.boundsMin[axis], c.min[axis], 1e-3f);
            EXPECT_NEAR(m.boundsMax[axis], c.max[axis], 1e-3f);
        }
        // Three indices make a triangle, and each must name an existing vertex. The ASSERT checks
        // end the whole test at the first bad one, not just the current shape.
        ASSERT_EQ(m.indices.size() % 3, 0u);
        for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
        for (const MeshVertex& v : m.vertices) ASSERT_NEAR(v.normal.magnitude(), 1.0f, 1e-3f);
    }
    // Normals point outwards: away from the centre on round shapes, up on the plane.
    for (const MeshVertex& v : BuiltinMesh(PrimitiveType::Sphere).vertices)
        if (v.position.magnitude() > 0.1f) {
            // A positive product means the normal is less than 90 degrees from the outward
            // direction: at (0.5, 0, 0) a normal of (1, 0, 0) gives 0.5 and one turned inwards
            // -0.5. Vertices close to the centre are passed over because they have no clear
            // outward direction.
            ASSERT_GT(Vector3::Dot(v.normal, v.position), 0);
        }
    // The product with the position would be 0 here, since the plane's vertices lie at y = 0, so
    // the normal is compared directly.
    EXPECT_EQ(BuiltinMesh(PrimitiveType::Plane).vertices[0].normal, Vector3::up());
}

}  // namespace
}  // namespace mm::test
