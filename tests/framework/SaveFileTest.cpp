// The save file: creation on first run, round trip, detection of edited or damaged files, and a write
// that cannot happen.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>

#include "FrameworkFixture.h"
#include "framework/SaveData.h"
#include "framework/ScreenStart.h"
#include "framework/VKR_SaveLoad.h"
#include "platform/services/Files.h"
#include "platform/services/Json.h"
#include "platform/services/Sha256.h"

namespace {

using fwtest::FrameworkTest;
using mm::Json;

// EditedFiles compares whole log lines with this text, so the wording, the space before the
// exclamation mark included, must stay equal to what the loader logs.
constexpr const char* kModified = "Save file modification detected, Resetting your progress !";

// Order matters here, because tests compare this list with the file's keys as vectors. Coins
// coming after LevelWar is not alphabetical, so the comparison holds only while Json keeps
// insertion order.
const std::vector<std::string> kKeys = {"Level", "LevelBus", "LevelRobot",  "LevelWar", "Coins",
                                        "Gems",  "Robots",   "LevelReward", "LinkTrue", "hashOfSaveData"};

// Returns the names in the order Json iterates them, which is what lets the tests check record
// order and build a reversed file.
std::vector<std::string> KeysOf(const Json& j) {
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    return keys;
}

// The integrity value as the file format defines it, computed here independently of the game code:
// the protected values, the three unprotected counters as 1, the hash empty, keys in record order.
std::string ExpectedHash(const Json& file) {
    // The object is filled line by line in record order, because the digest is taken over its text
    // and another order would give another hash.
    Json canonical = Json::object();
    canonical["Level"] = file.value("Level", 1);
    // Fixed at 1 whatever the file holds: SaveProgressOfAPlayer() stores LevelBus 2, and the
    // digest still sees 1. An edit to one of these three counters therefore leaves the hash
    // matching.
    canonical["LevelBus"] = 1;
    canonical["LevelRobot"] = 1;
    canonical["LevelWar"] = 1;
    canonical["Coins"] = file.value("Coins", 0);
    canonical["Gems"] = file.value("Gems", 0);
    // The arrays are copied as they stand, with their length and element types, so a shortened or
    // mistyped array can still be given a matching hash. Both keys must be present, since at() has
    // no default to fall back on.
    canonical["Robots"] = file.at("Robots");
    canonical["LevelReward"] = file.at("LevelReward");
    canonical["LinkTrue"] = file.value("LinkTrue", false);
    // A hash cannot cover its own value, so the key stays in the text with an empty string.
    canonical["hashOfSaveData"] = "";
    return mm::Sha256Hex(mm::PrettyJson(canonical));
}

// SHA-256 gives 32 bytes, hence 64 hex digits. Uppercase letters are refused because the loader
// treats an uppercase hash as a mismatch.
bool IsLowerHex64(const std::string& s) {
    return s.size() == 64 &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); });
}

// The helpers work on one file, savePath(), and one live record, SaveData::Instance. A test moves
// between the two by saving, editing the file and loading again.
class SaveFileTest : public FrameworkTest {
protected:
    // A file that cannot be read and one that does not parse both come back as a null Json, so
    // callers that need an object assert is_object() first.
    Json ReadFile() const {
        auto text = mm::ReadWholeFile(savePath());
        if (!text) return nullptr;
        return mm::ParseJson(*text).value_or(nullptr);
    }
    // What the game's first screen does: a fresh record, then the load.
    void LoadAsFreshRun() {
        // The session must be reset first: once it is initialized, LoadOnce() keeps what is in
        // memory and never looks at the file.
        GameManager::ResetForTests();
        LoadOnce();
    }
    // A record with every value away from its fresh value, saved.
    void SaveProgressOfAPlayer() {
        // The reference points into the current Instance, so the helper changes and saves whatever
        // record the test has installed at that moment.
        SaveData& d = *SaveData::Instance;
        d.Level = 3;
        d.LevelBus = 2;
        d.LevelRobot = 4;
        d.LevelWar = 2;
        d.Coins = 250;
        d.Gems = 5;
        // Robots[0] is already true in a fresh record, so the saved list becomes true, false,
        // true, false.
        d.Robots[2] = true;
        d.LevelReward[0] = true;
        d.LevelReward[1] = true;
        d.LinkTrue = true;
        VKR_SaveLoad::SaveProgress();
    }
    // Leaves hashOfSaveData out, because creating or resetting the file also stores the new hash
    // in the live record.
    static void ExpectFresh(const SaveData& d) {
        EXPECT_EQ(d.Level, 1);
        EXPECT_EQ(d.LevelBus, 1);
        EXPECT_EQ(d.LevelRobot, 1);
        EXPECT_EQ(d.LevelWar, 1);
        EXPECT_EQ(d.Coins, 0);
        EXPECT_EQ(d.Gems, 0);
        EXPECT_EQ(d.Robots, (std::vector<bool>{true, false, false, false}));
        EXPECT_EQ(d.LevelReward, std::vector<bool>(25, false));
        EXPECT_FALSE(d.LinkTrue);
    }
};

TEST_F(SaveFileTest, FirstRunCreatesTheFreshFile) {
    // The capture holds only lines logged after it is made, so it has to exist before the load.
    mm::LogCapture log;
    LoadAsFreshRun();
    EXPECT_TRUE(GameManager::Instance().Initialized);
    EXPECT_TRUE(log.Contains(mm::LogLevel::Info, "New Game Creation Successful --> " + savePath().string()));
    // A first run reports the creation alone. Only a run that finds a file reports a load.
    EXPECT_FALSE(log.Contains("Game Load Successful"));

    const Json file = ReadFile();
    ASSERT_TRUE(file.is_object());
    // Compares names and order together, so a missing, extra or moved key fails here.
    EXPECT_EQ(KeysOf(file), kKeys);
    EXPECT_EQ(file["Level"], 1);
    EXPECT_EQ(file["LevelBus"], 1);
    EXPECT_EQ(file["LevelRobot"], 1);
    EXPECT_EQ(file["LevelWar"], 1);
    EXPECT_EQ(file["Coins"], 0);
    EXPECT_EQ(file["Gems"], 0);
    EXPECT_EQ(file["Robots"], Json::parse("[true,false,false,false]"));
    EXPECT_EQ(file["LevelReward"], Json(std::vector<bool>(25, false)));
    EXPECT_EQ(file["LinkTrue"], false);
    const std::string hash = file["hashOfSaveData"];
    EXPECT_TRUE(IsLowerHex64(hash)) << hash;
    EXPECT_EQ(hash, ExpectedHash(file));
    // Saving writes the hash into the live record as well as into the file.
    EXPECT_EQ(SaveData::Instance->hashOfSaveData, hash);
    // Pretty printed: one key a line, one array element a line.
    EXPECT_EQ(*mm::ReadWholeFile(savePath()), mm::PrettyJson(file));
}

TEST_F(SaveFileTest, TheSecondScreenDoesNotLoadAgain) {
    LoadAsFreshRun();
    // The first load wrote 0 coins to the file, so a second load would bring back 0 and lose the
    // 77.
    SaveData::Instance->Coins = 77;  // changed in memory, not saved
    mm::LogCapture log;
    LoadOnce();
    EXPECT_EQ(SaveData::Instance->Coins, 77);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveFileTest, SavedProgressLoadsUnchanged) {
    SaveProgressOfAPlayer();
    // Keeps the exact text, so the last check can tell an untouched file from one written again
    // with equal values.
    const std::string written = *mm::ReadWholeFile(savePath());
    const Json file = ReadFile();
    EXPECT_EQ(KeysOf(file), kKeys);
    EXPECT_EQ(file["LevelBus"], 2) << "the file holds the real counters, not the canonical 1";
    // LevelBus is 2 in the file but counts as 1 in the digest, so this also shows that the hash is
    // made from the canonical copy and not from the file's own text.
    EXPECT_EQ(file["hashOfSaveData"], ExpectedHash(file));

    mm::LogCapture log;
    LoadAsFreshRun();
    EXPECT_FALSE(log.Contains(kModified));
    EXPECT_TRUE(log.Contains(mm::LogLevel::Info, "Game Load Successful --> " + savePath().string()));
    const SaveData& d = *SaveData::Instance;
    EXPECT_EQ(d.Level, 3);
    // The three counters must come back with their real values, though the integrity check reads
    // them as 1.
    EXPECT_EQ(d.LevelBus, 2);
    EXPECT_EQ(d.LevelRobot, 4);
    EXPECT_EQ(d.LevelWar, 2);
    EXPECT_EQ(d.Coins, 250);
    EXPECT_EQ(d.Gems, 5);
    EXPECT_EQ(d.Robots, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(d.LevelReward[0] && d.LevelReward[1] && !d.LevelReward[2]);
    EXPECT_TRUE(d.LinkTrue);
    EXPECT_EQ(*mm::ReadWholeFile(savePath()), written) << "a good file is not rewritten";
}

// Each case edits the saved file of SaveProgressOfAPlayer() and says whether the next load must throw
// the progress away.
struct FileEdit {
    // Shown through SCOPED_TRACE, so a failure inside the shared loop names its case.
    const char* name;
    // Gets the saved text and a parsed copy of it, and returns the complete new content of the
    // file. The Json comes by value, so a case may change it freely.
    std::function<std::string(const std::string& text, Json file)> edit;
    bool resets;
    // Stays empty for cases that reset, where ExpectFresh() checks the whole record instead.
    std::function<void(const SaveData&)> check = nullptr;  // for kept files
};

// Makes the hash agree with the edited values. A case that uses this and still resets is refused
// for its shape or types, not for its hash.
std::string Rehashed(Json file) {
    file["hashOfSaveData"] = ExpectedHash(file);
    return mm::PrettyJson(file);
}

// The cases cover three grounds for a reset: a hash that does not match, a shape or type the
// record cannot take, and text that does not parse. The kept ones show which differences the
// loader tolerates.
const FileEdit kEdits[] = {
    {"coins changed",
     [](auto&, Json f) {
         // The stored hash was made with 250 coins and is left as it was, so the digest over 9999
         // differs.
         f["Coins"] = 9999;
         return mm::PrettyJson(f);
     },
     true},
    {"level changed",
     [](auto&, Json f) {
         f["Level"] = 20;
         return mm::PrettyJson(f);
     },
     true},
    {"robot bought by hand",
     [](auto&, Json f) {
         f["Robots"][3] = true;
         return mm::PrettyJson(f);
     },
     true},
    {"only LevelWar changed",
     [](auto&, Json f) {
         // The digest takes LevelWar as 1 both before and after the edit, so the old hash still
         // matches and the 7 is accepted.
         f["LevelWar"] = 7;
         return mm::PrettyJson(f);
     },
     false,
     [](const SaveData& d) {
         EXPECT_EQ(d.LevelWar, 7);
         EXPECT_EQ(d.Coins, 250);
     }},
    {"re-indented", [](auto&, Json f) { return f.dump(1, '\t'); }, false,
     [](const SaveData& d) { EXPECT_EQ(d.Coins, 250); }},
    {"on one line", [](auto&, Json f) { return f.dump(); }, false, [](const SaveData& d) { EXPECT_EQ(d.Level, 3); }},
    {"keys reordered",
     [](auto&, Json f) {
         // The file passes although its text order is reversed, so the loader has to put the keys
         // back in record order before hashing.
         Json reversed = Json::object();
         auto keys = KeysOf(f);
         for (auto it = keys.rbegin(); it != keys.rend(); ++it) reversed[*it] = f[*it];
         return mm::PrettyJson(reversed);
     },
     false, [](const SaveData& d) { EXPECT_EQ(d.Gems, 5); }},
    {"hash in uppercase",
     [](auto&, Json f) {
         std::string h = f["hashOfSaveData"];
         // The digits keep their value and only the letter case changes, so the reset shows that
         // the comparison is case-sensitive. The cast is there because toupper() accepts only
         // unsigned char values or EOF.
         for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
         f["hashOfSaveData"] = h;
         return mm::PrettyJson(f);
     },
     true},
    {"no hash key",
     [](auto&, Json f) {
         // A missing hash is treated like a wrong one, so removing the key does not get round the
         // check.
         f.erase("hashOfSaveData");
         return mm::PrettyJson(f);
     },
     true},
    {"garbage", [](auto&, Json) { return std::string("\x01\xff not a save file {{{"); }, true},
    {"empty file", [](auto&, Json) { return std::string(); }, true},
    {"truncated", [](const std::string& text, Json) { return text.substr(0, text.size() / 2); }, true},
    {"array instead of object", [](auto&, Json) { return std::string("[1, 2, 3]"); }, true},
    {"three robots, hash matching",
     [](auto&, Json f) {
         // Removes the last of four entries. The hash matches, so it is the length that causes the
         // reset.
         f["Robots"].erase(3);
         return Rehashed(f);
     },
     true},
    {"24 level rewards, hash matching",
     [](auto&, Json f) {
         // Index 24 is the last of the 25 rewards, which leaves one too few.
         f["LevelReward"].erase(24);
         return Rehashed(f);
     },
     true},
    {"five robots, hash matching",
     [](auto&, Json f) {
         // Four robots is a minimum and not an exact count: the longer list is kept with its fifth
         // entry.
         f["Robots"].push_back(true);
         return Rehashed(f);
     },
     false,
     [](const SaveData& d) {
         EXPECT_EQ(d.Robots, (std::vector<bool>{true, false, true, false, true}));
     }},
    // LevelWar is not protected by the hash, so only the type check can catch this.
    {"text where a number belongs",
     [](auto&, Json f) {
         f["LevelWar"] = "7";
         return mm::PrettyJson(f);
     },
     true},
    {"number in a bool array",
     [](auto&, Json f) {
         // The 0 is hashed as 0, so the hash matches and only the check for real booleans refuses
         // the file.
         f["Robots"][1] = 0;
         return Rehashed(f);
     },
     true},
    {"unknown extra key",
     [](auto&, Json f) {
         // The digest is built from the known keys alone, so an added key does not change it and
         // the old hash still fits.
         f["Cheats"] = true;
         return mm::PrettyJson(f);
     },
     false, [](const SaveData& d) { EXPECT_EQ(d.Coins, 250); }},
    // Numbers too large for a double are valid JSON syntax that the parser still refuses.
    {"number beyond a double",
     [](const std::string& text, Json) {
         std::string t = text;
         // The search text is 9 characters long, so the insertion lands right before the value:
         // "Coins": 250 becomes "Coins": 1e700, "Old": 250. This relies on PrettyJson writing one
         // space after the colon.
         t.insert(t.find("\"Coins\": ") + 9, "1e700, \"Old\": ");
         return t;
     },
     true},
};

TEST_F(SaveFileTest, EditedFiles) {
    for (const FileEdit& c : kEdits) {
        SCOPED_TRACE(c.name);
        // Starts each case from a new record, since the one before may have left extra robots or a
        // changed counter in memory.
        SaveData::Instance = std::make_shared<SaveData>();
        SaveProgressOfAPlayer();
        const std::string original = *mm::ReadWholeFile(savePath());
        const std::string edited = c.edit(original, ReadFile());
        // If this write failed, the good file would stay in place and the checks below would judge
        // the wrong content.
        ASSERT_TRUE(mm::WriteFileAtomic(savePath(), edited));

        mm::LogCapture log;
        LoadAsFreshRun();
        ASSERT_TRUE(SaveData::Instance);
        // The load line appears once on both paths: a reset is followed by the same message as a
        // normal load.
        EXPECT_EQ(log.Count("Game Load Successful --> " + savePath().string()), 1);
        if (c.resets) {
            ExpectFresh(*SaveData::Instance);
            ASSERT_EQ(log.Count(kModified), 1);
            EXPECT_TRUE(log.Contains(mm::LogLevel::Warning, kModified));
            // Gives the index of the first line equal to the text, or the number of lines when
            // there is none.
            auto at = [&](const std::string& text) {
                const auto& lines = log.Lines();
                return std::find_if(lines.begin(), lines.end(), [&](auto& l) { return l.text == text; }) -
                       lines.begin();
            };
            // The warning has to come before the load message, so the log reads in the order
            // things happened.
            EXPECT_LT(at(kModified), at("Game Load Successful --> " + savePath().string()));
            // The file now holds the fresh record and passes the next load.
            const Json file = ReadFile();
            ASSERT_TRUE(file.is_object());
            EXPECT_EQ(file["Coins"], 0);
            EXPECT_EQ(file["hashOfSaveData"], ExpectedHash(file));
            // A second capture is needed because the first one already holds the warning from the
            // reset.
            mm::LogCapture again;
            LoadAsFreshRun();
            EXPECT_FALSE(again.Contains(kModified));
        } else {
            EXPECT_FALSE(log.Contains(kModified));
            if (c.check) c.check(*SaveData::Instance);
            EXPECT_EQ(*mm::ReadWholeFile(savePath()), edited) << "a file that passes is left as it is";
        }
    }
}

TEST_F(SaveFileTest, FullConstructorAndCanonicalCopy) {
    std::vector<bool> robots{true, true, false, false, true};
    // Five robots and thirty rewards are more than the fresh sizes of 4 and 25. The constructor
    // must keep both lists whole.
    std::vector<bool> rewards(30, true);
    SaveData made(6, 120, 8, robots, rewards, true);
    EXPECT_EQ(made.Level, 6);
    EXPECT_EQ(made.Coins, 120);
    EXPECT_EQ(made.Gems, 8);
    EXPECT_EQ(made.Robots, robots);
    EXPECT_EQ(made.LevelReward, rewards);
    EXPECT_TRUE(made.LinkTrue);
    // The constructor takes no value for these three counters, so they keep their starting value
    // of 1.
    EXPECT_EQ(made.LevelBus, 1);
    EXPECT_EQ(made.LevelRobot, 1);
    EXPECT_EQ(made.LevelWar, 1);
    EXPECT_EQ(made.hashOfSaveData, "");

    SaveData& live = *SaveData::Instance;
    live.LevelBus = 5;
    live.LevelWar = 9;
    live.Coins = 31;
    live.hashOfSaveData = "abc";
    // The copy is taken from the live record: Coins 31 carries over, while LevelBus 5 and LevelWar
    // 9 become 1 and the hash is emptied. This is the form that gets hashed.
    const SaveData copy = VKR_SaveLoad::SaveObjectCreator();
    EXPECT_EQ(copy.LevelBus, 1);
    EXPECT_EQ(copy.LevelWar, 1);
    EXPECT_EQ(copy.Coins, 31);
    EXPECT_EQ(copy.hashOfSaveData, "");
    // The well-known SHA-256 test value for "abc", which shows that the text is hashed with
    // nothing added to it.
    EXPECT_EQ(VKR_SaveLoad::HashGenerator("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(SaveFileTest, ResetFromTheMenuLeavesTheFreshRecord) {
    SaveProgressOfAPlayer();
    VKR_SaveLoad::DeleteProgress();
    EXPECT_FALSE(std::filesystem::exists(savePath()));
    mm::LogCapture log;
    VKR_SaveLoad::DeleteProgress();  // nothing there: no effect
    EXPECT_TRUE(log.Lines().empty());

    // The old record still holds the player's values, so the test installs a fresh one before the
    // load creates the file again.
    SaveData::Instance = std::make_shared<SaveData>();
    VKR_SaveLoad::LoadProgress();
    // Contains() also matches part of a line, so the path after the arrow can be left out.
    EXPECT_TRUE(log.Contains("New Game Creation Successful --> "));
    const Json file = ReadFile();
    EXPECT_EQ(file["Coins"], 0);
    EXPECT_EQ(file["Level"], 1);
    EXPECT_EQ(file["hashOfSaveData"], ExpectedHash(file));
}

TEST_F(SaveFileTest, FailedWriteIsLoggedAndTheGameGoesOn) {
    // A folder where the file belongs: the write cannot replace it.
    std::filesystem::create_directories(savePath());
    mm::LogCapture log;
    LoadAsFreshRun();
    // The session counts as loaded even though nothing reached the disk, so the game can continue
    // on the record in memory.
    EXPECT_TRUE(GameManager::Instance().Initialized);
    EXPECT_TRUE(log.Contains(mm::LogLevel::Error, "save file"));

    SaveData& live = *SaveData::Instance;
    live.Coins = 99;
    live.Robots[1] = true;
    // Drops the error from the load, so the next check can be met only by the failed save.
    log.Clear();
    VKR_SaveLoad::SaveProgress();
    EXPECT_TRUE(log.Contains(mm::LogLevel::Error, "save file"));
    // A failed save must not swap the record. The checks below also depend on this, since they
    // read it through the same reference.
    EXPECT_EQ(SaveData::Instance.get(), &live);
    EXPECT_EQ(live.Coins, 99);
    EXPECT_TRUE(live.Robots[1]);
    // The hash is stored in the live record even though the write fails.
    EXPECT_TRUE(IsLowerHex64(live.hashOfSaveData));
    EXPECT_TRUE(std::filesystem::is_directory(savePath()));
    // Nothing half-written is left beside it.
    int entries = 0;
    // The comparison adds 1 for each entry other than the folder standing in for the save file, so
    // a leftover temporary file would make the count 1.
    for (auto& e : std::filesystem::directory_iterator(dataFolder()))
        entries += e.path().filename() != "SavedGame.json";
    EXPECT_EQ(entries, 0);
}

}  // namespace
