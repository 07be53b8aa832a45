// Materials: the copies a renderer takes versus the assets renderers share, loading from content and
// the errors bad material files give, and copies surviving a round trip through content JSON.
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/platform/render/RenderFixture.h"

namespace mm::test {
namespace {

// Drives materials through both ways in: JSON files put down with Write and then loaded, and
// Material::Make for ones built in memory. Load hands a path to the field codec, and the renderer
// tests then compare pointers to tell a shared asset from a renderer's own copy. Copies appear on
// the first call of material() or materials() and stay in their slot until SetSharedMaterial
// replaces them. The last two tests cover the JSON side: a clone written out and read back, and
// the error text for files that must be refused.
class MaterialTest : public RenderFixture {
protected:
    // A bare JSON string is how a field refers to a shared asset, so this takes the codec's path
    // branch, not the inline object that a copy is written as.
    std::shared_ptr<Material> Load(const std::string& path) {
        Json j = path;
        std::shared_ptr<Material> m;
        ReadContext ctx;
        ctx.file = "test";
        FieldCodec<std::shared_ptr<Material>>::Read(m, j, ctx);
        return m;
    }
};

TEST_F(MaterialTest, OwnCopiesNeverReachOtherRenderersButTheSharedAssetReachesAll) {
    Write("materials/Body_robot.json", R"({ "color": "#ff0000" })");
    auto asset = Load("materials/Body_robot.json");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset, Load("materials/Body_robot.json")) << "one asset per path";
    auto* a = Make<MeshRenderer>("A");
    auto* b = Make<MeshRenderer>("B");
    a->SetSharedMaterial(asset);
    b->SetSharedMaterial(asset);

    auto texture = Texture::Solid("Skin", Color::green());
    // The first material() call puts a clone into slot 0 and returns it, so the edits below land
    // on A's copy alone. From then on sharedMaterial() on A gives the clone too, no longer the
    // asset.
    std::shared_ptr<Material> own = a->material();
    own->SetMainTexture(texture);
    own->color = Color::blue();
    EXPECT_NE(own, asset);
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_TRUE(a->OwnsMaterial(0));
    // The JSON sets no name, so the asset is called after its file, Body_robot, and the clone adds
    // " (Instance)" behind it.
    EXPECT_EQ(own->name, "Body_robot (Instance)");
    EXPECT_NE(own->name.find("_robot"), std::string::npos) << "re-skinning finds copies by the asset's name";
    EXPECT_EQ(b->sharedMaterial(), asset);
    EXPECT_EQ(asset->mainTexture(), nullptr);
    EXPECT_EQ(asset->color, Color(1, 0, 0, 1));

    // A change of the shared asset reaches every renderer still using it, not the copy.
    asset->color = Color::white();
    EXPECT_EQ(b->sharedMaterial()->color, Color::white());
    EXPECT_EQ(a->sharedMaterial()->color, Color::blue());

    // Putting a shared material back ends the ownership; the next material() copies again.
    a->SetSharedMaterial(asset);
    EXPECT_FALSE(a->OwnsMaterial(0));
    EXPECT_NE(a->material(), asset);
}

TEST_F(MaterialTest, MaterialsCopiesEverySlotAndEmptyRenderersHaveNone) {
    auto* r = Make<MeshRenderer>("R");
    // With no slots there is nothing to copy: the result is null or an empty list, not a default
    // material.
    EXPECT_EQ(r->material(), nullptr);
    EXPECT_TRUE(r->materials().empty());
    auto m0 = Material::Make("Body_robot", Color::red()), m1 = Material::Make("Eyes", Color::blue());
    // The null third slot has to survive, so that the indices of the copies still match the slots.
    r->SetMaterials({m0, m1, nullptr});
    const auto copies = r->materials();
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_NE(copies[0], m0);
    EXPECT_NE(copies[1], m1);
    EXPECT_EQ(copies[2], nullptr) << "an empty slot stays empty";
    EXPECT_EQ(copies[1]->color, Color::blue());
    // Comparing the vectors compares pointers, so a second set of equal copies would fail here.
    EXPECT_EQ(r->materials(), copies) << "copies are made once per slot";
}

TEST_F(MaterialTest, PropertiesByNameAndTheMainTextureAlias) {
    auto m = Material::Make("Sky", Color::white(), "Skybox/Gradient");
    m->SetColor("_Color", Color::red());
    m->SetColor("_HorizonColor", Color::yellow());
    m->SetFloat("_Exponent", 2);
    EXPECT_EQ(m->color, Color::red());
    EXPECT_EQ(m->GetColor("_HorizonColor"), Color::yellow());
    // The main colour is red by now, so white is the answer for an unset name and not the
    // material's own colour. Floats take their fallback from the caller instead, 7 below.
    EXPECT_EQ(m->GetColor("_Unset"), Color::white());
    EXPECT_EQ(m->GetFloat("_Exponent"), 2);
    EXPECT_EQ(m->GetFloat("_Unset", 7), 7);
    auto t = Texture::Solid("T", Color::black());
    m->SetTexture("_MainTex", t);
    EXPECT_EQ(m->mainTexture(), t);
    EXPECT_TRUE(m->HasProperty("_HorizonColor"));
    EXPECT_FALSE(m->HasProperty("_Nothing"));
}

TEST_F(MaterialTest, AnOwnCopyWritesItselfInlineSoCloningKeepsItsChanges) {
    Write("materials/Shared.json", R"({ "shader": "Unlit", "color": "#00ff00", "mainTexture": "textures/T.json" })");
    Write("textures/T.json", R"({ "generator": "solid", "size": [2, 2], "colors": ["#ffffff"] })");
    // Both files must exist before this load, since a material naming a missing texture is an
    // error.
    auto asset = Load("materials/Shared.json");
    // An asset is written as its path alone; the clone below must become an object, or its changed
    // colour and _Glow would be lost on reading.
    EXPECT_EQ(FieldCodec<std::shared_ptr<Material>>::Write(asset, {}), Json("materials/Shared.json"));
    auto copy = asset->Clone();
    copy->color = Color(0.25f, 0.5f, 0.75f, 1);
    copy->SetFloat("_Glow", 3);
    const Json written = FieldCodec<std::shared_ptr<Material>>::Write(copy, {});
    ASSERT_TRUE(written.is_object());
    std::shared_ptr<Material> back;
    ReadContext ctx;
    ctx.file = "clone";
    FieldCodec<std::shared_ptr<Material>>::Read(back, written, ctx);
    EXPECT_EQ(back->color, copy->color);
    EXPECT_EQ(back->shader, "Unlit");
    EXPECT_EQ(back->GetFloat("_Glow"), 3);
    EXPECT_EQ(back->mainTexture(), asset->mainTexture()) << "textures stay shared assets";
    EXPECT_EQ(back->name, copy->name);
}

TEST_F(MaterialTest, BadMaterialFilesNameTheFileAndTheField) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    };
    // Each expected text is the file, a colon and the JSON path of the bad field, nested as in
    // /floats/_Glow and a lone / for the root. Entries that end at the field leave the wording of
    // the reason open.
    const Case cases[] = {
        {"materials/BadShader.json", R"({ "shader": "Toon" })",
         "materials/BadShader.json:/shader: unknown shader \"Toon\""},
        {"materials/BadColor.json", R"({ "color": 12 })", "materials/BadColor.json:/color"},
        {"materials/BadKey.json", R"({ "colour": "#fff" })", "materials/BadKey.json:/colour: unknown key \"colour\""},
        {"materials/NoTexture.json", R"({ "mainTexture": "textures/Missing.png" })",
         "materials/NoTexture.json:/mainTexture: texture \"textures/Missing.png\": no such file"},
        {"materials/BadFloat.json", R"({ "floats": { "_Glow": "high" } })", "materials/BadFloat.json:/floats/_Glow"},
        {"materials/NotObject.json", R"([1, 2])", "materials/NotObject.json:/: a material is an object"},
    };
    for (const Case& c : cases) {
        Write(c.file, c.text);
        const std::string error = ContentErrorOf([&] { Material::LoadAsset(c.file); });
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.file << " gave: " << error;
    }
    EXPECT_NE(ContentErrorOf([] { Material::LoadAsset("materials/None.json"); }).find("materials/None.json"),
              std::string::npos);
    // This file was not written either, yet the error has to mention the expected extension.
    EXPECT_NE(ContentErrorOf([] { Material::LoadAsset("materials/Body.mat"); }).find("expected a .json"),
              std::string::npos);
}

}  // namespace
}  // namespace mm::test
