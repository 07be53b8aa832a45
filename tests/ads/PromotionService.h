#pragma once
// The promotion service and a picture host on a free port of 127.0.0.1, and a fixture whose sequencer
// asks it at its creation, with short time-outs and limits.
#include <gtest/gtest.h>
#include <httplib.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AdsFixture.h"

namespace adstest {

/// An opaque colour as 8-bit RGBA.
using Rgba = std::array<uint8_t, 4>;

/// A PNG whose top half is `top` and whose bottom half is `bottom` (rows are written from the top).
inline std::string MakePng(int w, int h, Rgba top, Rgba bottom) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::copy_n((y < h / 2 ? top : bottom).data(), 4, &pixels[(static_cast<size_t>(y) * w + x) * 4]);
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

/// A plain grey PNG.
inline std::string MakePng(int w, int h) {
    return MakePng(w, h, {200, 200, 200, 200}, {200, 200, 200, 200});
}

/// A JPEG whose top half is `top` and whose bottom half is `bottom` (alpha is not kept).
inline std::string MakeJpeg(int w, int h, Rgba top, Rgba bottom) {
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
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    while (info.next_scanline < info.image_height) {
        const Rgba& c = static_cast<int>(info.next_scanline) < h / 2 ? top : bottom;
        for (size_t x = 0; x < static_cast<size_t>(w); ++x) std::copy_n(c.data(), 3, &row[x * 3]);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

/// A plain grey JPEG.
inline std::string MakeJpeg(int w, int h) {
    return MakeJpeg(w, h, {90, 90, 90, 255}, {90, 90, 90, 255});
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
        server_.Get(R"(/pictures/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = pictures_.find(req.matches[1]);
            if (it == pictures_.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "image/png");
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
    /// Serves `bytes` at /pictures/`name`.
    void Picture(const std::string& name, std::string bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        pictures_[name] = std::move(bytes);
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
    std::map<std::string, std::string> pictures_;
};

class PromotionServiceTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        folder_ = std::filesystem::path(::testing::TempDir()) / ("mm-ads-service-" + std::to_string(server.port()));
        std::filesystem::create_directories(folder_ / "config");
        std::filesystem::create_directories(folder_ / "prefabs/ads");
        // The promotion screen and the rounded face of its buttons.
        std::filesystem::create_directories(folder_ / "textures/ui");
        for (const char* file :
             {"prefabs/ads/PromotionScreen.json", "textures/ui/Rounded.json", "textures/ui/Rounded.png"})
            std::filesystem::copy_file(std::filesystem::path(GameContent()) / file, folder_ / file,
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

}  // namespace adstest
