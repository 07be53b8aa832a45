/*
 * Tests which addresses may be handed to the desktop's opener and how starting a program is
 * reported. The fixture swaps the launcher for one that records the argument list and returns a
 * chosen result, so no browser starts. The last test leaves the fixture out and starts real
 * programs.
 */
#include "platform/services/WebOpener.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace mm {
namespace {

class WebOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUrlLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return launcherResult;
        });
    }
    // The lambda captured this fixture, so it must be gone before the fixture is destroyed.
    void TearDown() override { SetUrlLauncher(nullptr); }

    std::vector<std::vector<std::string>> launched;
    bool launcherResult = true;
};

TEST_F(WebOpenerTest, OnlyWebAddressesAreOpened) {
    struct Case {
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"http://example.com", true},
        {"https://example.com/store?id=com.mechmorph.game#top", true},
        {"HTTPS://Example.com/", true},
        {"hTtP://127.0.0.1:8080/x", true},
        {"http://[::1]:80/", true},
        {"https://user@example.com/", true},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http://", false},
        {"https:///path", false},
        {"http://:80/", false},
        {"http://example.com:8o/", false},
        {"http//example.com", false},
        {"http:example.com", false},
        {"http://exa mple.com", false},
        {"http://example.com/a b", false},
        {"http://example.com/\nx", false},
        {"http://example.com/\x7f", false},
        {"-flag", false},
        {"--help http://example.com", false},
        {"example.com", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // One fixture serves all the cases, so the record of the previous one has to go first.
        launched.clear();
        LogCapture log;
        EXPECT_EQ(OpenURL(c.url), c.opened) << c.url;
        EXPECT_EQ(IsOpenableUrl(c.url), c.opened) << c.url;
        if (c.opened) {
            ASSERT_EQ(launched.size(), 1u) << c.url;
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
            EXPECT_TRUE(log.Contains(LogLevel::Info, "Opening URL: " + c.url));
        } else {
            EXPECT_TRUE(launched.empty()) << c.url;
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "Refusing to open")) << c.url;
        }
    }
}

TEST_F(WebOpenerTest, LauncherFailureIsReported) {
    launcherResult = false;
    EXPECT_FALSE(OpenURL("https://example.com"));
    // The launcher was asked once: the failure came from it, not from a refused address, and there
    // was no second try.
    EXPECT_EQ(launched.size(), 1u);
}

// The real launcher, with harmless programs instead of a browser.
TEST(LaunchDetached, ReportsWhetherTheProgramStarted) {
    EXPECT_TRUE(LaunchDetached({"true"}));
    LogCapture log;
    EXPECT_FALSE(LaunchDetached({"mm-no-such-program-anywhere", "arg"}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Cannot start mm-no-such-program-anywhere"));
    // An empty argument list names no program and counts as a failed start.
    EXPECT_FALSE(LaunchDetached({}));
}

}  // namespace
}  // namespace mm
