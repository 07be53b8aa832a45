// The promotion service against a real HTTP server on 127.0.0.1: the form it posts, the replies it takes,
// and every way a request can go wrong, after which the game runs on with its previous promotion.
#include <gtest/gtest.h>
#include <httplib.h>
#include <jpeglib.h>
#include <png.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "AdsFixture.h"
#include "ads/PictureDecoder.h"

namespace adstest {
namespace {

std::string MakePng(int w, int h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4), 200);
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

std::string MakeJpeg(int w, int h) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w * 3), 90);
    while (info.next_scanline < info.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

/// The promotion service and a picture host on a free port of 127.0.0.1, for one test.
class PromotionServer {
public:
    PromotionServer() {
        server_.set_read_timeout(2, 0);
        server_.set_write_timeout(2, 0);
        server_.set_keep_alive_timeout(1);
        server_.set_keep_alive_max_count(1);
        server_.Post("/crosspromotion/giveappsinfo.php", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            bodies_.push_back(req.body);
            res.status = status_;
            res.set_content(reply_, "text/plain");
        });
        server_.Post("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Longer than the client waits; ends early when the test stops the server.
            for (int i = 0; i < 300 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late^late^late", "text/plain");
        });
        server_.Get("/icon.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(MakePng(8, 6), "image/png");
        });
        server_.Get("/full.jpg", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(MakeJpeg(32, 18), "image/jpeg");
        });
        server_.Get("/notimage.png",
                    [](const httplib::Request&, httplib::Response& res) { res.set_content("just text", "image/png"); });
        server_.Get("/broken.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(MakePng(8, 6).substr(0, 40), "image/png");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~PromotionServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    void Reply(std::string text, int status = 200) {
        std::lock_guard<std::mutex> lock(mutex_);
        reply_ = std::move(text);
        status_ = status;
    }
    std::vector<std::string> Bodies() {
        std::lock_guard<std::mutex> lock(mutex_);
        return bodies_;
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::string reply_;
    int status_ = 200;
    std::vector<std::string> bodies_;
};

class PromotionServiceTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        folder_ = std::filesystem::path(::testing::TempDir()) / ("mm-ads-service-" + std::to_string(server.port()));
        std::filesystem::create_directories(folder_ / "config");
        std::filesystem::create_directories(folder_ / "prefabs/ads");
        std::filesystem::copy_file(std::filesystem::path(GameContent()) / "prefabs/ads/PromotionScreen.json",
                                   folder_ / "prefabs/ads/PromotionScreen.json",
                                   std::filesystem::copy_options::overwrite_existing);
        Settings(server.Url("/crosspromotion/giveappsinfo.php"));
    }
    void TearDown() override {
        AdsTest::TearDown();
        Adq::AdsSettings::Current() = Adq::AdsSettings();
        Adq::DataHandler::dburl = "http://127.0.0.1:8080/crosspromotion/giveappsinfo.php";
        std::filesystem::remove_all(folder_);
    }
    /// The game's ads settings for this run: the service address and short time-outs and limits.
    void Settings(const std::string& dburl) {
        std::ofstream(folder_ / "config/ads.json")
            << R"({ "dburl": ")" << dburl
            << R"(", "connectTimeoutSeconds": 1, "requestTimeoutSeconds": 1, "maxReplyBytes": 1024, "maxPictureBytes": 65536, "maxPictureSide": 512 })";
        mm::SetContentRoot(folder_);
    }
    /// A sequencer asking the service at its creation, with the design-time promotion in place.
    AdqCaller* Start() {
        handler = MakeHandler();
        handler->useServerConfig = true;
        handler->PackageName = "com.mechmorph.game";
        handler->GameName = "Mech Morph";
        handler->_platform = Adq::DataHandler::Platforms::Apple;
        handler->_scenes = {Sequence(Adq::Scenes::_Scenes::MainMenu, {kNone}, kNone)};
        icon = handler->_icon;
        picture = handler->_interstitial;
        url = handler->_url;
        return MakeCaller(handler);
    }
    /// Runs frames until every request of the sequencer has been answered (a bounded wait).
    bool Settle(AdqCaller* caller, int* framesWhileWaiting = nullptr) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (std::chrono::steady_clock::now() < end) {
            if (caller->requestsInFlight() == 0) return true;
            engine().RunFrames(1);
            if (framesWhileWaiting) ++*framesWhileWaiting;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    PromotionServer server;
    std::shared_ptr<Adq::DataHandler> handler;
    std::shared_ptr<mm::Sprite> icon, picture;
    std::string url;

private:
    std::filesystem::path folder_;
};

TEST_F(PromotionServiceTest, PostsTheThreeFieldsAndTakesTheFirstThreePieces) {
    server.Reply(server.Url("/icon.png") + "^" + server.Url("/full.jpg") +
                 "^https://store.example.com/store/apps/details?id=promoted^ignored");
    mm::LogCapture log;
    AdqCaller* caller = Start();
    ASSERT_TRUE(Settle(caller));
    EXPECT_EQ(server.Bodies(),
              std::vector<std::string>{"packagename=com.mechmorph.game&gamename=Mech%20Morph&platform=2"});
    EXPECT_TRUE(log.Contains(server.Url("/icon.png") + "^"));  // the reply is logged

    ASSERT_NE(handler->_icon, icon);
    EXPECT_EQ(handler->_icon->size, (mm::Vector2{8, 6}));
    ASSERT_NE(handler->_interstitial, picture);
    EXPECT_EQ(handler->_interstitial->size, (mm::Vector2{32, 18}));
    const Adq::DecodedSprite* decoded = Adq::AsDecoded(handler->_interstitial.get());
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->pivot, (mm::Vector2{0, 0}));
    EXPECT_EQ(decoded->rectSize, (mm::Vector2{32, 18}));
    EXPECT_EQ(decoded->picture.rgba.size(), 32u * 18u * 4u);
    EXPECT_TRUE(caller->CP.isLoaded);
    EXPECT_EQ(handler->_url, "https://store.example.com/store/apps/details?id=promoted");

    // The downloaded picture is what the promotion screen shows.
    caller->ShowInterstitialAd(0);
    EXPECT_TRUE(caller->isShowingCP());
}

TEST_F(PromotionServiceTest, AReplyEndingInACaretClearsTheLink) {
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
        bool linkKept;
    };
    const std::string iconUrl = server.Url("/icon.png"), fullUrl = server.Url("/full.jpg");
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
        Settings(c.dburl.empty() ? server.Url("/crosspromotion/giveappsinfo.php") : c.dburl);
        server.Reply(c.reply, c.status);
        mm::LogCapture log;
        AdqCaller* caller = Start();
        int frames = 0;
        ASSERT_TRUE(Settle(caller, &frames));
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(handler->_icon, icon);
        EXPECT_EQ(handler->_interstitial, picture);
        EXPECT_FALSE(caller->CP.isLoaded);
        EXPECT_EQ(handler->_url, c.linkKept ? url : "https://x.example.com/");
        // The game ran on meanwhile, and the design-time promotion still shows.
        if (std::string(c.what).starts_with("a slow")) {
            EXPECT_GT(frames, 10);
        }
        caller->ShowInterstitialAd(0);
        EXPECT_TRUE(caller->isShowingCP());
        mm::DestroyImmediate(caller->gameObject());
        mm::Time::SetTimeScale(1);
    }
}

TEST(PictureDecoder, DecodesPngAndJpegAndRefusesTheRest) {
    auto png = Adq::DecodePicture(MakePng(5, 3), 64);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 5);
    EXPECT_EQ(png->height, 3);
    EXPECT_EQ(png->rgba.size(), 5u * 3u * 4u);
    auto jpeg = Adq::DecodePicture(MakeJpeg(7, 4), 64);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, 7);
    EXPECT_EQ(jpeg->rgba[3], 255);  // opaque

    std::string why;
    EXPECT_FALSE(Adq::DecodePicture(MakePng(100, 2), 64, &why));
    EXPECT_NE(why.find("outside the limit of 64"), std::string::npos) << why;
    EXPECT_FALSE(Adq::DecodePicture(MakeJpeg(2, 100), 64, &why));
    EXPECT_FALSE(Adq::DecodePicture(MakeJpeg(20, 20).substr(0, 100), 64, &why));
    EXPECT_FALSE(Adq::DecodePicture(MakePng(20, 20).substr(0, 60), 64, &why));
    EXPECT_FALSE(Adq::DecodePicture("GIF89a....", 64, &why));
    EXPECT_FALSE(Adq::DecodePicture("", 64, &why));
}

}  // namespace
}  // namespace adstest
