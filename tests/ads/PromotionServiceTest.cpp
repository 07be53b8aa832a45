// The promotion service against a real HTTP server on 127.0.0.1: the form it posts, the replies it takes,
// and every way a request can go wrong, after which the game runs on with its previous promotion.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "PromotionService.h"
#include "ads/PictureDecoder.h"
#include "ads/WebRequest.h"
#include "platform/render/Texture.h"

namespace adstest {
namespace {

// Runs the sequencer's requests, and then the download and decoding layers beneath it, on real
// bytes. In the sequencer tests the order matters: the server's reply is set first, Start then
// creates the sequencer, which asks at once, and Settle runs frames until no request is in flight.
// Start also remembers the design-time icon, picture and link, so a test tells a replaced
// promotion from a kept one by comparing the handler with those. The large-picture test uses a
// WebRequest without a sequencer, and the decoder tests need no server at all.
TEST_F(PromotionServiceTest, PostsTheThreeFieldsAndTakesTheFirstThreePieces) {
    server.Reply(server.Url("/icon.png") + "^" + server.Url("/full.jpg") +
                 "^https://store.example.com/store/apps/details?id=promoted^ignored");
    mm::LogCapture log;
    AdqCaller* caller = Start();
    ASSERT_TRUE(Settle(caller));
    // Comparing the whole list also proves that only one post was made. The space in the game name
    // is sent as %20, and the Apple platform chosen in Start goes out as 2.
    EXPECT_EQ(server.Bodies(),
              std::vector<std::string>{"packagename=com.mechmorph.game&gamename=Mech%20Morph&platform=2"});
    EXPECT_TRUE(log.Contains(server.Url("/icon.png") + "^"));  // the reply is logged

    // A different pointer means that the design-time sprite was replaced.
    ASSERT_NE(handler->_icon, icon);
    // The two pictures differ in size, 8x6 and 32x18, so icon and full picture put in each other's
    // place would be noticed.
    EXPECT_EQ(handler->_icon->size, (mm::Vector2{8, 6}));
    ASSERT_NE(handler->_interstitial, picture);
    EXPECT_EQ(handler->_interstitial->size, (mm::Vector2{32, 18}));
    // The sprites own their pixels: drawing needs no file behind them.
    ASSERT_NE(handler->_interstitial->texture, nullptr);
    EXPECT_EQ(handler->_interstitial->texture->width(), 32);
    EXPECT_EQ(handler->_interstitial->texture->height(), 18);
    ASSERT_NE(handler->_icon->texture, nullptr);
    // Four bytes for each texel: 8 * 6 * 4 = 192.
    EXPECT_EQ(handler->_icon->texture->pixels().size(), 8u * 6u * 4u);
    EXPECT_TRUE(caller->CP.isLoaded);
    EXPECT_EQ(handler->_url, "https://store.example.com/store/apps/details?id=promoted");

    // The downloaded picture is what the promotion screen shows.
    caller->ShowInterstitialAd(0);
    EXPECT_TRUE(caller->isShowingCP());
}

TEST_F(PromotionServiceTest, AReplyEndingInACaretClearsTheLink) {
    // The last caret leaves a third, empty piece. The reply still counts as complete, so the
    // pictures are taken and the link is set to empty instead of being kept.
    server.Reply(server.Url("/icon.png") + "^" + server.Url("/full.jpg") + "^");
    AdqCaller* caller = Start();
    ASSERT_TRUE(Settle(caller));
    EXPECT_EQ(handler->_url, "");
    EXPECT_NE(handler->_icon, icon);
    EXPECT_NE(handler->_interstitial, picture);
}

TEST_F(PromotionServiceTest, AFailedRequestOrABadReplyKeepsThePreviousPromotion) {
    struct Case {
        const char* what;
        std::string dburl;  // empty: the service of this test
        std::string reply;
        int status;
        const char* logged;  // a log line that says why
        // False only where the reply has a good link beside bad pictures: the link is taken on its
        // own, even when neither picture can be used.
        bool linkKept;
    };
    const std::string iconUrl = server.Url("/icon.png"), fullUrl = server.Url("/full.jpg");
    // Each case is built to fail for one reason. The slow address answers after up to 3 s against
    // a time-out of 1 s, 3000 carets exceed the limit of 1024 bytes, and the reply sent with
    // status 500 is otherwise well formed, so the status alone must refuse it.
    const Case cases[] = {
        {"a slow server hits the time-out", server.Url("/slow"), "", 200, "Promotion service request failed", true},
        {"a reply of garbage", "", "<html>garbage</html>", 200, "pieces instead of icon^picture^link", true},
        {"a reply too large", "", std::string(3000, '^'), 200, "larger than 1024 bytes", true},
        {"an error status", "", iconUrl + "^" + fullUrl + "^https://x.example.com/", 500, "HTTP status 500", true},
        {"nobody listens", "http://127.0.0.1:1/crosspromotion/giveappsinfo.php", "", 200,
         "Promotion service request failed", true},
        {"not a web address", "file:///etc/passwd", "", 200, "not an http or https address", true},
        {"pictures that are not images", "",
         server.Url("/notimage.png") + "^" + server.Url("/broken.png") + "^https://x.example.com/", 200,
         "not a usable picture", false},
        {"pictures and link that are no web addresses", "", "ftp://a^javascript:alert(1)^javascript:alert(1)", 200,
         "Promotion link is not an http or https address", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to come before Start, since the sequencer sends its request to the configured
        // address as soon as it is created.
        Settings(c.dburl.empty() ? server.Url("/crosspromotion/giveappsinfo.php") : c.dburl);
        server.Reply(c.reply, c.status);
        // Made anew for each case, so a line logged by an earlier case cannot satisfy this one.
        mm::LogCapture log;
        AdqCaller* caller = Start();
        int frames = 0;
        ASSERT_TRUE(Settle(caller, &frames));
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(handler->_icon, icon);
        EXPECT_EQ(handler->_interstitial, picture);
        // The promotion counts as not loaded, yet it can still be shown below with the design-time
        // picture.
        EXPECT_FALSE(caller->CP.isLoaded);
        EXPECT_EQ(handler->_url, c.linkKept ? url : "https://x.example.com/");
        // The game ran on meanwhile, and the design-time promotion still shows.
        if (std::string(c.what).starts_with("a slow")) {
            // Settle runs one frame per turn and sleeps 2 ms, so a wait of about 1 s gives far
            // more than 10 frames unless the request blocks the main loop.
            EXPECT_GT(frames, 10);
        }
        caller->ShowInterstitialAd(0);
        EXPECT_TRUE(caller->isShowingCP());
        // The sequencer goes before the next case creates its own, and the time scale is put back
        // so that the shown screen cannot affect the next case.
        mm::DestroyImmediate(caller->gameObject());
        mm::Time::SetTimeScale(1);
    }
}

TEST_F(PromotionServiceTest, AMaximumSizePictureIsHandedToItsSpriteWithoutACopy) {
    // The game's own limit: a picture of 4096 x 4096 is 64 MB of pixels, decoded on the worker. The main
    // loop takes it over and makes the sprite from the same buffer.
    const int side = Adq::AdsSettings().maxPictureSide;
    server.Picture("large.png", MakePng(side, side, {200, 0, 0, 255}, {0, 0, 200, 255}));
    Adq::WebLimits limits;
    limits.maxBytes = static_cast<size_t>(Adq::AdsSettings().maxPictureBytes);
    // Shorter than the 40 s wait below, so a stalled download ends with its own error, which the
    // check on ok prints, and not with a bare "not done".
    limits.totalTimeoutMs = 30000;
    std::shared_ptr<Adq::WebRequest> request =
        Adq::WebRequest::GetPicture(server.Url("/pictures/large.png"), limits, side);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    // No frames are run here: the request has to finish on its worker without help from the main
    // loop.
    while (!request->isDone() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(request->isDone());
    ASSERT_TRUE(request->result().ok) << request->result().error;
    ASSERT_TRUE(request->result().picture);
    // The address of the pixel buffer is followed from here through the taken result into the
    // texture. A copy at either step would give a different address.
    const uint8_t* decoded = request->result().picture->rgba.data();

    Adq::WebResult taken = request->TakeResult();
    EXPECT_FALSE(request->result().picture);  // handed over, not shared
    ASSERT_TRUE(taken.picture);
    EXPECT_EQ(taken.picture->rgba.data(), decoded);
    std::shared_ptr<mm::Sprite> sprite = Adq::MakeSprite(std::move(*taken.picture), server.Url("/pictures/large.png"));
    ASSERT_NE(sprite->texture, nullptr);
    EXPECT_EQ(sprite->texture->pixels().data(), decoded);
    EXPECT_EQ(sprite->size, (mm::Vector2{static_cast<float>(side), static_cast<float>(side)}));
    // The sprite is named after the last part of the address's path.
    EXPECT_EQ(sprite->name, "large.png");
}

TEST(PictureDecoder, KeepsTheBottomRowFirstAsTexturesDo) {
    const Rgba top{220, 20, 20, 255}, bottom{20, 20, 220, 255};
    // The colours are checked with wide margins below because JPEG is lossy and does not give back
    // the exact values.
    for (const auto& [what, bytes] : {std::pair<const char*, std::string>{"PNG", MakePng(4, 4, top, bottom)},
                                      std::pair<const char*, std::string>{"JPEG", MakeJpeg(16, 16, top, bottom)}}) {
        SCOPED_TRACE(what);
        auto picture = Adq::DecodePicture(bytes, 64);
        ASSERT_TRUE(picture);
        // Offset of the last row's first pixel; for the 4x4 PNG it is 3 * 4 * 4 = 48.
        const size_t lastRow = static_cast<size_t>(picture->height - 1) * static_cast<size_t>(picture->width) * 4;
        EXPECT_GT(picture->rgba[2], 150) << "the first row is the picture's bottom (blue)";
        EXPECT_LT(picture->rgba[0], 100);
        EXPECT_GT(picture->rgba[lastRow], 150) << "the last row is the picture's top (red)";
        EXPECT_LT(picture->rgba[lastRow + 2], 100);
        // The sprite shows the same texels: its texture's bottom row is the picture's bottom row.
        std::shared_ptr<mm::Sprite> sprite = Adq::MakeSprite(std::move(*picture), "http://host/p.png");
        // Texture colours run from 0 to 1, so the source value 220 is about 0.86, well above 0.6.
        EXPECT_GT(sprite->texture->GetPixel(0, 0).b, 0.6f);
        EXPECT_GT(sprite->texture->GetPixel(0, sprite->texture->height() - 1).r, 0.6f);
    }
}

TEST(PictureDecoder, DecodesPngAndJpegAndRefusesTheRest) {
    // Sides of unequal length, so width and height in the wrong order would fail.
    auto png = Adq::DecodePicture(MakePng(5, 3), 64);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 5);
    EXPECT_EQ(png->height, 3);
    EXPECT_EQ(png->rgba.size(), 5u * 3u * 4u);
    auto jpeg = Adq::DecodePicture(MakeJpeg(7, 4), 64);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, 7);
    // JPEG carries no alpha, so the decoder has to fill it in.
    EXPECT_EQ(jpeg->rgba[3], 255);  // opaque

    std::string why;
    // The limit of 64 holds for each side, not for the area: 100x2 is refused for its width and,
    // below, 2x100 for its height, though both have few pixels.
    EXPECT_FALSE(Adq::DecodePicture(MakePng(100, 2), 64, &why));
    EXPECT_NE(why.find("outside the limit of 64"), std::string::npos) << why;
    EXPECT_FALSE(Adq::DecodePicture(MakeJpeg(2, 100), 64, &why));
    // Cut-off files still begin with a valid signature. They must be refused as a whole and not
    // returned as a partly filled picture.
    EXPECT_FALSE(Adq::DecodePicture(MakeJpeg(20, 20).substr(0, 100), 64, &why));
    EXPECT_FALSE(Adq::DecodePicture(MakePng(20, 20).substr(0, 60), 64, &why));
    // Neither an unsupported format nor empty input gives a picture; both come back as an empty
    // result.
    EXPECT_FALSE(Adq::DecodePicture("GIF89a....", 64, &why));
    EXPECT_FALSE(Adq::DecodePicture("", 64, &why));
}

}  // namespace
}  // namespace adstest
