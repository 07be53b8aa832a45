// A filled image tinted by its fill (a health bar): green when full, amber at half, red when nearly
// empty, a blend between, whatever sets the fill.
#include "platform/ui/FillTint.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/UiFixture.h"

namespace mm::test {
namespace {

// Checks the colour a tint derives from a fill in two stages. The first calls the colour function
// directly with fills inside and outside 0 to 1, needing no frame. The second puts the tint beside
// a filled image and changes the image's fill, so a frame must run before the new colour can be
// read back.
class FillTintTest : public UiFixture {};

// Compares channel by channel with a small tolerance, because blended colours come out of float
// arithmetic; the label names the failing case.
void ExpectColour(const Color& found, const Color& expected, const char* what) {
    EXPECT_NEAR(found.r, expected.r, 1e-4f) << what;
    EXPECT_NEAR(found.g, expected.g, 1e-4f) << what;
    EXPECT_NEAR(found.b, expected.b, 1e-4f) << what;
    EXPECT_NEAR(found.a, expected.a, 1e-4f) << what;
}

TEST_F(FillTintTest, ColourByFill) {
    FillTint c;
    c.full = Color(0, 1, 0, 1);
    c.half = Color(1, 0.5f, 0, 1);
    c.low = Color(1, 0, 0, 1);
    c.lowAt = 0.2f;
    const struct {
        const char* what;
        float fill;
        Color colour;
    } cases[] = {
        {"full", 1, c.full},
        {"above full (healed past the maximum)", 1.5f, c.full},
        {"three quarters: between half and full", 0.75f, Color(0.5f, 0.75f, 0, 1)},
        {"half", 0.5f, c.half},
        {"between red and half", 0.35f, Color(1, 0.25f, 0, 1)},
        {"at the red mark", 0.2f, c.low},
        {"15 %", 0.15f, c.low},
        {"empty", 0, c.low},
        {"below empty (hits after death)", -0.3f, c.low},
    };
    // Blends are linear within their own span: 0.75 lies halfway from 0.5 to 1, and 0.35 halfway
    // from 0.2 to 0.5, so both expect the plain average of the two end colours.
    for (const auto& k : cases) ExpectColour(c.ColourFor(k.fill), k.colour, k.what);
}

TEST_F(FillTintTest, TintsTheImageOnItsObjectAfterEachFrame) {
    GameObject* bar = engine.CreateObject("HealthBar");
    auto* image = bar->AddComponent<Image>();
    image->type = ImageType::Filled;
    auto* tint = bar->AddComponent<FillTint>();
    engine.RunFrames(1);
    ExpectColour(image->color, tint->full, "full at the start");
    image->SetFillAmount(0.5f);
    engine.RunFrames(1);
    ExpectColour(image->color, tint->half, "half after the fill changed");
    image->SetFillAmount(0.1f);
    engine.RunFrames(1);
    ExpectColour(image->color, tint->low, "red near empty");
}

}  // namespace
}  // namespace mm::test
