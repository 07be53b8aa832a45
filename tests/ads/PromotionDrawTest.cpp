// The promotion as the player sees it: pictures downloaded from the service are drawn on the promotion
// screen and the icon, the right way up, through an offscreen GL context (skipped where none can be made).
#include <gtest/gtest.h>

#include <cmath>

#include "PromotionService.h"
#include "ads/IconAd.h"
#include "platform/input/SdlDevices.h"
#include "platform/render/Register.h"
#include "platform/render/RenderSubsystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include "tests/platform/render/DriverAllocationsIgnored.h"

namespace adstest {
namespace {

constexpr int kW = 640, kH = 360;
constexpr Rgba kRed{220, 30, 30, 255}, kBlue{30, 60, 220, 255}, kGreen{30, 200, 60, 255}, kYellow{240, 220, 20, 255};

using mm::test::DriverAllocationsIgnored;

bool Near(const uint8_t* p, Rgba c) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(static_cast<int>(p[i]) - static_cast<int>(c[static_cast<size_t>(i)])) > 12) return false;
    return true;
}

std::string Describe(const uint8_t* p) {
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
}

class PromotionDrawTest : public PromotionServiceTest {
protected:
    void SetUp() override {
        PromotionServiceTest::SetUp();
        mm::render::RegisterTypes(mm::Types());
        mm::render::AddSubsystems(engine());
        renderer = engine().GetSubsystem<mm::render::RenderSubsystem>();
        mm::input::SetScreenSize(kW, kH);
        // An 8x8 icon and a 64x32 full-screen picture, each with two halves the drawing must keep apart.
        server.Picture("icon8.png", MakePng(8, 8, kGreen, kYellow));
        server.Picture("full64x32.png", MakePng(64, 32, kRed, kBlue));
        server.Reply(server.Url("/pictures/icon8.png") + "^" + server.Url("/pictures/full64x32.png") +
                     "^https://store.example.com/store/apps/details?id=promoted");
    }
    void TearDown() override {
        mm::input::SetScreenSize(1280, 720);
        PromotionServiceTest::TearDown();
    }

    /// Draws and reads the frame; false (the test skips) without GL.
    bool Draw() {
        if (!renderer->Capture(pixels, width, height, &skipWhy)) return false;
        return width == kW && height == kH;
    }
    /// The drawn pixel at a point of the canvas's screen space (y up).
    const uint8_t* At(float x, float y) const {
        const int px = std::clamp(static_cast<int>(x), 0, width - 1);
        const int py = std::clamp(height - 1 - static_cast<int>(y), 0, height - 1);
        return &pixels[(static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 4];
    }
    /// The screen rectangle a sprite of this aspect fills in `image` (aspect kept, centred).
    mm::Rect Drawn(const mm::Image& image, float aspect) const {
        mm::Rect r = image.rectTransform()->GetWorldRect({static_cast<float>(kW), static_cast<float>(kH)});
        if (!image.preserveAspect) return r;
        const float w = std::min(r.width, r.height * aspect), h = w / aspect;
        return {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
    }

    DriverAllocationsIgnored ignoreDriver_;
    mm::render::RenderSubsystem* renderer = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    std::string skipWhy;
};

TEST_F(PromotionDrawTest, TheDownloadedPicturesAreDrawnOnTheScreenAndTheIcon) {
    AdqCaller* caller = Start();
    handler->_scenes[0]._icon._enable = true;
    handler->_scenes[0]._icon._size = {96, 96};
    ASSERT_TRUE(Settle(caller));
    ASSERT_TRUE(caller->CP.isLoaded);

    // The promotion screen: its picture shows the red top half above the blue bottom half.
    caller->ShowInterstitialAd(0);
    ASSERT_TRUE(caller->isShowingCP());
    if (!Draw()) GTEST_SKIP() << skipWhy;
    auto* picture = PromotionContent(caller->CP.CP.Get())->gameObject()->GetComponent<mm::Image>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->sprite, handler->_interstitial);
    const mm::Rect full = Drawn(*picture, 2.0f);
    // Left of the middle, clear of the open button (bottom centre) and the close button (top right).
    const float x = full.x + full.width * 0.2f;
    const uint8_t* top = At(x, full.y + full.height * 0.75f);
    const uint8_t* bottom = At(x, full.y + full.height * 0.25f);
    EXPECT_TRUE(Near(top, kRed)) << "top half of the picture drawn as " << Describe(top);
    EXPECT_TRUE(Near(bottom, kBlue)) << "bottom half of the picture drawn as " << Describe(bottom);
    PromotionCloseButton(caller->CP.CP.Get())->Press();
    ASSERT_FALSE(caller->isShowingCP());

    // The icon, placed after the picture arrived, shows green above yellow at the sequence's size.
    engine().BeginBatch();
    mm::GameObject* root = engine().CreateObject("Canvas");
    root->AddComponent<mm::RectTransform>();
    root->AddComponent<mm::Canvas>()->referenceResolution = {static_cast<float>(kW), static_cast<float>(kH)};
    mm::GameObject* iconObject = engine().CreateObject("PromotionIcon");
    iconObject->transform()->SetParent(root->transform(), false);
    auto* rect = iconObject->AddComponent<mm::RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->anchoredPosition = {20, 20};
    auto* image = iconObject->AddComponent<mm::Image>();
    iconObject->AddComponent<IconAd>()->SequenceIndex = 0;
    engine().EndBatch();
    engine().RunFrames(1);
    ASSERT_TRUE(iconObject->activeSelf());
    EXPECT_EQ(rect->sizeDelta, (mm::Vector2{96, 96}));
    ASSERT_TRUE(Draw());
    const mm::Rect iconRect = Drawn(*image, 1.0f);
    const uint8_t* iconTop = At(iconRect.x + iconRect.width / 2, iconRect.y + iconRect.height * 0.75f);
    const uint8_t* iconBottom = At(iconRect.x + iconRect.width / 2, iconRect.y + iconRect.height * 0.25f);
    EXPECT_TRUE(Near(iconTop, kGreen)) << "top half of the icon drawn as " << Describe(iconTop);
    EXPECT_TRUE(Near(iconBottom, kYellow)) << "bottom half of the icon drawn as " << Describe(iconBottom);
}

}  // namespace
}  // namespace adstest
