/*
 * Checks the process-wide application state and the choice of the folder that holds player data.
 * The fixture resets the shared App() object before and after its tests, so a setting changed by
 * one can't reach the next. The data folder tests go without that fixture, because they call
 * ResolveDataFolder directly, with environment variables and temporary folders as input.
 * EnvironmentGuard must be in place before the first variable is changed, since it restores what
 * it read when it was constructed.
 */
#include "platform/services/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/TempFolder.h"
#include "platform/core/Log.h"
#include "platform/services/Files.h"

namespace mm {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back afterwards.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(std::vector<std::string> names) : names_(std::move(names)) {
        for (const std::string& n : names_) {
            const char* v = std::getenv(n.c_str());
            // A variable that is unset is saved as nullopt and one set to nothing as an empty
            // string, so the destructor can restore either state exactly.
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    ~EnvironmentGuard() {
        // Pairs the two vectors by index; the constructor pushes one saved value per name, in the
        // same order.
        for (size_t i = 0; i < names_.size(); ++i) Set(names_[i], saved_[i]);
    }
    static void Set(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::string> names_;
    std::vector<std::optional<std::string>> saved_;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { App().Reset(); }
    void TearDown() override { App().Reset(); }
};

TEST_F(ApplicationTest, DefaultsAndReset) {
    Application& app = App();
    EXPECT_EQ(app.identifier(), "com.mechmorph.game");
    EXPECT_EQ(app.platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(app.targetFrameRate(), -1);
    EXPECT_EQ(app.sleepTimeout(), SleepTimeout::SystemSetting);
    EXPECT_FALSE(app.quitRequested());
    EXPECT_FALSE(app.cursorLocked());
    EXPECT_TRUE(app.cursorVisible());
    EXPECT_TRUE(app.persistentDataPath().empty());

    // Moves the state away from its defaults first, otherwise the checks after Reset would pass
    // even if Reset did nothing.
    app.SetDataFolder("/somewhere");
    app.SetIdentifier("com.example.other");
    app.SetPlatform(RuntimePlatform::Android);
    app.SetTargetFrameRate(30);
    app.SetSleepTimeout(SleepTimeout::NeverSleep);
    app.SetCursorLocked(true);
    app.onCursorChanged = [](bool, bool) {};
    // Quit records the request and the exit code and then returns; the process goes on running.
    app.Quit(3);
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(app.exitCode(), 3);

    app.Reset();
    EXPECT_EQ(app.identifier(), "com.mechmorph.game");
    EXPECT_EQ(app.platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(app.targetFrameRate(), -1);
    EXPECT_EQ(app.sleepTimeout(), SleepTimeout::SystemSetting);
    EXPECT_FALSE(app.quitRequested());
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_FALSE(app.cursorLocked());
    EXPECT_FALSE(app.onCursorChanged);
    EXPECT_TRUE(app.persistentDataPath().empty());
}

TEST_F(ApplicationTest, CursorHookSeesEachChangeOnce) {
    std::vector<std::pair<bool, bool>> calls;
    // The hook refers to a local of this test, so it must not outlive it; the Reset in TearDown
    // clears it.
    App().onCursorChanged = [&](bool locked, bool visible) { calls.emplace_back(locked, visible); };
    App().SetCursorLocked(true);
    App().SetCursorLocked(true);  // no change, no call
    App().SetCursorVisible(false);
    App().SetCursorLocked(false);
    App().SetCursorVisible(true);
    // Both flags are passed whichever one changed. From unlocked and visible: lock gives {true,
    // true}, the repeat gives nothing, hide gives {true, false}, unlock {false, false}, show
    // {false, true}.
    const std::vector<std::pair<bool, bool>> expected{{true, true}, {true, false}, {false, false}, {false, true}};
    EXPECT_EQ(calls, expected);
}

TEST(DataFolder, ResolutionOrder) {
    EnvironmentGuard guard({"MECHMORPH_DATA_DIR", "XDG_DATA_HOME", "HOME"});
    test::TempFolder tmp;
    const std::string base = tmp.path().string();
    using Opt = std::optional<std::string>;
    struct Case {
        const char* what;
        Opt commandLine;
        Opt dataDir;
        Opt xdg;
        Opt home;
        std::string expected;
    };
    // Each row drops or blanks the sources that outrank the expected one. An empty string counts
    // as unset for the command line and for MECHMORPH_DATA_DIR. The first two sources are used as
    // given, while XDG_DATA_HOME gets "/mechmorph" appended and HOME gets
    // "/.local/share/mechmorph". The last row uses home2 because the row before has already
    // created the folder under home.
    const Case cases[] = {
        {"command line wins", base + "/cli", base + "/env", base + "/xdg", base + "/home", base + "/cli"},
        {"then MECHMORPH_DATA_DIR", std::nullopt, base + "/env", base + "/xdg", base + "/home", base + "/env"},
        {"empty command line is unset", "", base + "/env", std::nullopt, base + "/home", base + "/env"},
        {"then XDG_DATA_HOME", std::nullopt, "", base + "/xdg", base + "/home", base + "/xdg/mechmorph"},
        {"relative XDG_DATA_HOME ignored", std::nullopt, std::nullopt, "relative", base + "/home",
         base + "/home/.local/share/mechmorph"},
        {"then HOME", std::nullopt, std::nullopt, std::nullopt, base + "/home2",
         base + "/home2/.local/share/mechmorph"},
    };
    for (const Case& c : cases) {
        EnvironmentGuard::Set("MECHMORPH_DATA_DIR", c.dataDir);
        EnvironmentGuard::Set("XDG_DATA_HOME", c.xdg);
        EnvironmentGuard::Set("HOME", c.home);
        EXPECT_EQ(ResolveDataFolder(c.commandLine), c.expected) << c.what;
        // Resolving also creates the folder, missing parents included.
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.what;
    }
}

TEST(DataFolder, UncreatableFolderIsLogged) {
    test::TempFolder tmp;
    // A plain file where a parent folder is needed makes creation fail, whatever the user's
    // permissions.
    ASSERT_TRUE(WriteFileAtomic(tmp / "plain", "x"));
    LogCapture log;
    const std::string wanted = (tmp.path() / "plain" / "data").string();
    // The wanted path is still returned after the failure; the log entry is what tells of it.
    EXPECT_EQ(ResolveDataFolder(wanted), wanted);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot create the data folder " + wanted));
}

}  // namespace
}  // namespace mm
