// How a level ends: the coins of a win, the unlock of the mode's next level, the time bands, the
// game-over reason, the end-of-level sequence and freeze, and the buttons of the level UI.
#include <gtest/gtest.h>

#include <limits>

#include "LevelRig.h"
#include "framework/SaveData.h"
#include "framework/VKR_SaveLoad.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/Files.h"
#include "platform/services/Json.h"

namespace {

using fwtest::LevelRecipe;
using fwtest::LevelTest;

// Plays levels built by the LevelTest fixture to a win or a loss and checks what is left behind:
// the save record and its file, the result screens and texts, the log, and the stopped clock. The
// usual path is to add levels, set the mode and save, call Play, end the level with TaskComplete
// or GameLoose, and run until the freeze. Unlocking and time bands are also tested alone, by
// calling UpdateLevel and GiveRewards directly. Table tests rebuild the fixture for a case with
// TearDown and SetUp, so its settings must follow that pair.
enum class Mode { None, Survival, Bus, Robot, War };

void SetMode(Mode m) {
    GameManager& gm = GameManager::Instance();
    // Assigning all four flags leaves one set, or none for Mode::None, and clears whatever an
    // earlier case chose.
    gm.survivalMode = m == Mode::Survival;
    gm.busMode = m == Mode::Bus;
    gm.robotMode = m == Mode::Robot;
    gm.warMode = m == Mode::War;
}

mm::Json SavedFile(const std::filesystem::path& path) {
    auto text = mm::ReadWholeFile(path);
    // A file that is absent or does not parse comes back as a null value, which is why callers
    // assert is_object() before they index it.
    return text ? mm::ParseJson(*text).value_or(nullptr) : mm::Json(nullptr);
}

struct RewardCase {
    const char* name;
    Mode mode;
    int level;
    int levels;  // levels in the scene
    int coinsPicked;
    bool alreadyRewarded;  // the survival level's first-win entry is already set
    bool lose;
    // what the end shows and pays
    const char* base;
    const char* bonus;
    const char* total;
    // The amount added to the balance, which can differ from the texts: the last playable level
    // pays 500 while they show nothing.
    int credited;
    bool finalScreen;
};

// Total is base plus bonus, and the bonus is coins picked times 50 in survival or times 20
// otherwise: 1000 + 3 * 50 = 1150, and for war 500 + 5 * 20 = 600. A repeated survival win has
// base 0 but still pays its coins, as does level 26, which lies past the 25 first-win entries. The
// last playable level pays a flat 500 whatever was picked, and a loss pays nothing.
const RewardCase kRewardCases[] = {
    {"survival first win", Mode::Survival, 2, 6, 3, false, false, "1000", "150", "1150", 1150, false},
    {"survival won again", Mode::Survival, 2, 6, 0, true, false, "0", "0", "0", 0, false},
    {"survival won again with coins", Mode::Survival, 4, 6, 2, true, false, "0", "100", "100", 100, false},
    {"survival first win of level 25", Mode::Survival, 25, 30, 1, false, false, "1000", "50", "1050", 1050, false},
    {"survival beyond the first-win list", Mode::Survival, 26, 30, 2, false, false, "0", "100", "100", 100, false},
    {"war", Mode::War, 3, 6, 5, false, false, "500", "100", "600", 600, false},
    {"bus", Mode::Bus, 1, 6, 1, false, false, "500", "20", "520", 520, false},
    {"robot", Mode::Robot, 5, 6, 0, false, false, "500", "0", "500", 500, false},
    {"no mode chosen", Mode::None, 2, 6, 2, false, false, "500", "40", "540", 540, false},
    {"last playable level", Mode::Survival, 6, 6, 4, false, false, "-", "-", "-", 500, true},
    {"loss", Mode::War, 2, 6, 7, false, true, "-", "-", "-", 0, false},
};

TEST_F(LevelTest, WinsPayTheFixedAmountsOfTheTable) {
    for (const RewardCase& k : kRewardCases) {
        SCOPED_TRACE(k.name);
        // Each case on a fresh engine and save.
        TearDown();
        SetUp();
        // Stays at 6 even where 30 levels exist, so levels 25 and 26 show that the final screen
        // belongs to level 6 itself and not to the levels above it.
        c->PlayableLevels = 6;
        AddLevels(k.levels);
        SetMode(k.mode);
        // A balance other than 0 shows that the win is added to it and does not replace it.
        SaveData::Instance->Coins = 40;
        SaveData::Instance->LevelReward[9] = true;  // an earlier first win stays paid
        if (k.alreadyRewarded) SaveData::Instance->LevelReward[static_cast<size_t>(k.level - 1)] = true;
        const std::vector<bool> rewardsBefore = SaveData::Instance->LevelReward;
        GameManager::Instance().Initialized = true;
        Play(k.level);
        GameManager::Instance().coinsCount = k.coinsPicked;

        if (k.lose)
            GameManager::Instance().GameLoose(0);
        else
            GameManager::Instance().TaskComplete();
        // The credit arrives with the result screen, after the win's delay, so the balance cannot
        // be checked straight after the end of the level.
        RunUntilFrozen();

        EXPECT_EQ(SaveData::Instance->Coins, 40 + k.credited);
        EXPECT_EQ(rewardText->text, k.base);
        EXPECT_EQ(bonusText->text, k.bonus);
        EXPECT_EQ(totalText->text, k.total);
        EXPECT_EQ(finalComplete->activeSelf(), k.finalScreen);
        EXPECT_EQ(levelComplete->activeSelf(), !k.finalScreen && !k.lose);
        EXPECT_EQ(levelFailed->activeSelf(), k.lose);
        EXPECT_EQ(star->activeSelf(), !k.finalScreen && !k.lose);
        if (!k.lose && !k.finalScreen) {
            EXPECT_EQ(c->totalReward, k.credited);
        }

        // Only a survival first win marks its entry; the list keeps its 25 entries.
        std::vector<bool> rewardsAfter = rewardsBefore;
        // Converted to std::string because comparing two char pointers would compare addresses,
        // not text.
        const bool firstWin = k.mode == Mode::Survival && !k.lose && !k.finalScreen && std::string(k.base) == "1000";
        if (firstWin) rewardsAfter[static_cast<size_t>(k.level - 1)] = true;
        // Comparing the whole list also catches a change to another level's entry, or a list that
        // grew for level 26.
        EXPECT_EQ(SaveData::Instance->LevelReward, rewardsAfter);

        // Frozen, and what was credited is in the file.
        EXPECT_EQ(mm::Time::timeScale(), 0);
        EXPECT_TRUE(mm::AudioListener::pause());
        const mm::Json file = SavedFile(savePath());
        ASSERT_TRUE(file.is_object());
        EXPECT_EQ(file["Coins"], 40 + k.credited);
        EXPECT_EQ(file["LevelReward"].size(), 25u);
    }
}

TEST_F(LevelTest, WinCoinsAreSavedWithTheScreenThatShowsThem) {
    // A player may quit the moment the result screen shows, before the game freezes: the credit is in
    // the file by then, on the final screen as on the level-complete one.
    const struct {
        const char* name;
        int level;
        int credited;
    } cases[] = {{"last playable level", 6, 500}, {"other level", 3, 500}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        AddLevels(6);
        SetMode(Mode::Robot);
        GameManager::Instance().Initialized = true;
        Play(k.level);
        GameManager::Instance().TaskComplete();
        while (!finalComplete->activeSelf() && !levelComplete->activeSelf()) engine().RunFrames(1);
        EXPECT_NE(mm::Time::timeScale(), 0) << "the screen has just come";
        const mm::Json file = SavedFile(savePath());
        ASSERT_TRUE(file.is_object());
        EXPECT_EQ(file["Coins"], k.credited);
    }
}

TEST_F(LevelTest, AFullBalanceStaysFullAtAWin) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // The texts show what was earned, not what fitted: at a balance of kMax - 100, war earns 500 +
    // 10 * 20 = 700 and shows it, though only 100 can be added. In the last row the bonus itself,
    // kMax coins times 50, stops at 2147483647, and adding the base of 1000 must not push the
    // total past it.
    const struct {
        const char* name;
        Mode mode;
        int level;
        int balance;
        int coinsPicked;
        const char* bonus;  // "-": the final screen shows no reward texts
        const char* total;
    } cases[] = {
        {"survival first win", Mode::Survival, 2, kMax, 3, "150", "1150"},
        {"war", Mode::War, 1, kMax - 100, 10, "200", "700"},
        {"last playable level", Mode::Bus, 6, kMax, 0, "-", "-"},
        {"coins beyond counting", Mode::Survival, 3, 0, kMax, "2147483647", "2147483647"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        AddLevels(6);
        SetMode(k.mode);
        SaveData::Instance->Coins = k.balance;
        GameManager::Instance().Initialized = true;
        Play(k.level);
        GameManager::Instance().coinsCount = k.coinsPicked;
        GameManager::Instance().TaskComplete();
        RunUntilFrozen();
        EXPECT_EQ(SaveData::Instance->Coins, kMax) << "saturated, never wrapped";
        EXPECT_EQ(bonusText->text, k.bonus);
        EXPECT_EQ(totalText->text, k.total);
        const mm::Json file = SavedFile(savePath());
        ASSERT_TRUE(file.is_object());
        EXPECT_EQ(file["Coins"], kMax);
    }
}

TEST_F(LevelTest, EndSequenceRunsOnItsDelaysThenFreezes) {
    AddLevel({.objectives = 1});
    mm::AudioSource* bg = music->AddComponent<mm::AudioSource>();
    bg->clip = mm::AudioClip::Tone(220, 30, 0.5f);
    // Looped, so that the silence checked below comes from the end of the level and not from the
    // clip running out.
    bg->loop = true;
    c->SFX_Elements.LevelCompleteSFX = mm::AudioClip::Tone(440, 0.5f, 0.5f);
    Play(1);
    bg->Play();
    EXPECT_TRUE(bg->isPlaying());
    // Any score other than 0 will do; it makes the reset at the win visible.
    GameManager::Instance().currentScore = 70;
    GameManager::Instance().TaskComplete();
    EXPECT_EQ(GameManager::Instance().currentScore, 0);
    EXPECT_FALSE(music->activeSelf()) << "the background music stops at once";
    EXPECT_FALSE(bg->isPlaying());
    EXPECT_TRUE(c->FX_AudioSource->GetComponent<mm::AudioSource>()->isPlaying()) << "the win's sound plays";

    // The win delay is scaled time: a slowed game waits longer.
    mm::Time::SetTimeScale(0.5f);
    // At half speed 3.9 s are 1.95 scaled seconds and the next 0.2 s make 2.05, so the two checks
    // enclose a win delay of 2 scaled seconds.
    engine().RunSeconds(3.9);
    EXPECT_FALSE(levelComplete->activeSelf());
    engine().RunSeconds(0.2);
    EXPECT_TRUE(levelComplete->activeSelf());
    // The screen plays 1.25 s of real time, then the game freezes.
    engine().RunSeconds(1.1);
    EXPECT_EQ(mm::Time::timeScale(), 0.5f);
    EXPECT_FALSE(mm::AudioListener::pause());
    // The screen came about 4 s after the win, which puts the freeze at about 5.25 s: the checks
    // fall at 5.2 and 5.4 s. Were the 1.25 s scaled as well, the game would still be running at
    // the second one.
    engine().RunSeconds(0.2);
    EXPECT_EQ(mm::Time::timeScale(), 0);
    EXPECT_TRUE(mm::AudioListener::pause());
    engine().RunSeconds(30);
    EXPECT_EQ(mm::Time::timeScale(), 0) << "frozen until a button loads a scene";
}

TEST_F(LevelTest, SecondEndOfTheSameLevelIsIgnored) {
    // While the win's delay runs, the game goes on: a late objective or a death must not pay twice or
    // cover the win's screen with the failure screen.
    struct Late {
        const char* name;
        bool lateLoss;
    };
    for (Late late : {Late{"objective", false}, Late{"loss", true}}) {
        SCOPED_TRACE(late.name);
        TearDown();
        SetUp();
        AddLevels(3);
        SetMode(Mode::War);
        GameManager::Instance().Initialized = true;
        Play(2);
        GameManager::Instance().coinsCount = 1;
        GameManager::Instance().TaskComplete();
        // One second lies inside the win's delay of two, so the late call arrives while the level
        // is won but its screen is not up yet.
        engine().RunSeconds(1);
        // Created after the win, so the count covers the late call and what follows it.
        mm::LogCapture log;
        if (late.lateLoss)
            GameManager::Instance().GameLoose(0);
        else
            GameManager::Instance().TaskComplete();
        EXPECT_EQ(log.Count("Level check after the end of the level ignored !"), 1);
        RunUntilFrozen();
        // 500 + 1 * 20, paid once; a second payment would make it 1040.
        EXPECT_EQ(SaveData::Instance->Coins, 520);
        EXPECT_TRUE(levelComplete->activeSelf());
        EXPECT_FALSE(levelFailed->activeSelf());
    }
}

TEST_F(LevelTest, LostLevelStaysLostWhenItsLastObjectiveComesLate) {
    AddLevels(2);
    SetMode(Mode::Survival);
    // Equal to the level played, the condition under which a win would unlock level 2; still
    // finding 1 at the end shows that the late objective unlocked nothing.
    SaveData::Instance->Level = 1;
    Play(1);
    GameManager::Instance().GameLoose(0);
    GameManager::Instance().TaskComplete();
    RunUntilFrozen();
    EXPECT_TRUE(levelFailed->activeSelf());
    EXPECT_FALSE(levelComplete->activeSelf());
    EXPECT_EQ(SaveData::Instance->Coins, 0);
    EXPECT_EQ(SaveData::Instance->Level, 1);
}

TEST_F(LevelTest, LevelWithoutObjectivesIsWonAtTheFirstCheck) {
    AddLevel({.objectives = 0});
    Play(1);
    mm::LogCapture log;
    // The lack of objectives gives a warning and does not hold up the win: the normal result
    // screen still follows.
    GameManager::Instance().TaskComplete();
    EXPECT_TRUE(log.Contains(mm::LogLevel::Warning, "No Objectives have been defined in the inspector !"));
    RunUntilFrozen();
    EXPECT_TRUE(levelComplete->activeSelf());
}

// ---------------------------------------------------------------- unlocking

TEST_F(LevelTest, WinUnlocksTheNextLevelOfTheModePlayed) {
    struct Case {
        const char* name;
        Mode mode;
        int level;
        int counterBefore;
        int counterAfter;
    };
    // A counter moves only when the level won is the highest one unlocked: level 3 with counter 3
    // gives 4, level 2 with counter 3 leaves 3. Without a mode no counter moves, even at level 2
    // with all of them at 2.
    const Case cases[] = {
        {"survival, highest unlocked", Mode::Survival, 3, 3, 4},
        {"survival, earlier level", Mode::Survival, 2, 3, 3},
        {"bus, highest unlocked", Mode::Bus, 1, 1, 2},
        {"robot, highest unlocked", Mode::Robot, 4, 4, 5},
        {"war, highest unlocked", Mode::War, 5, 5, 6},
        {"war, earlier level", Mode::War, 2, 5, 5},
        {"no mode", Mode::None, 2, 2, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new save record is enough to separate these cases, as UpdateLevel is called directly
        // and no level is played.
        SaveData::Instance = std::make_shared<SaveData>();
        SetMode(k.mode);
        SaveData& save = *SaveData::Instance;
        int* counters[] = {&save.Level, &save.LevelBus, &save.LevelRobot, &save.LevelWar};
        // The enum without None runs in the same order as counters, and as keys further down:
        // Survival is 1 and gives index 0, War is 4 and gives index 3. A new mode has to be added
        // to all three alike.
        int* played = k.mode == Mode::None ? nullptr : counters[static_cast<int>(k.mode) - 1];
        for (int* counter : counters) *counter = 2;
        if (played) *played = k.counterBefore;
        c->currentLevel = k.level;
        c->UpdateLevel();
        // With no mode, played is null and matches none of the addresses, so all four counters are
        // expected to stay at 2.
        for (int* counter : counters) EXPECT_EQ(*counter, counter == played ? k.counterAfter : 2);
        // The unlock is in the file at once.
        const mm::Json file = SavedFile(savePath());
        // The file is examined only when a counter moved; the other cases make no claim about it.
        if (played && k.counterAfter != k.counterBefore) {
            ASSERT_TRUE(file.is_object());
            const char* keys[] = {"Level", "LevelBus", "LevelRobot", "LevelWar"};
            EXPECT_EQ(file[keys[static_cast<int>(k.mode) - 1]], k.counterAfter);
        }
        // Otherwise the next case could read this one's file and pass without having saved
        // anything.
        std::filesystem::remove(savePath());
    }
}

TEST_F(LevelTest, FirstModeFlagDecidesTheCounter) {
    // War is switched on first and bus still wins, so the order in which the game tests the flags
    // decides, not the order in which they were set.
    GameManager::Instance().warMode = true;
    GameManager::Instance().busMode = true;
    SaveData::Instance->LevelBus = 1;
    SaveData::Instance->LevelWar = 1;
    c->currentLevel = 1;
    c->UpdateLevel();
    EXPECT_EQ(SaveData::Instance->LevelBus, 2);
    EXPECT_EQ(SaveData::Instance->LevelWar, 1);
}

// ---------------------------------------------------------------- time bands

TEST_F(LevelTest, TimeBandsAreMetByTheShareOfTimeLeft) {
    auto band = [](int lo, int hi, std::vector<Reward_Info> rewards) {
        return Reward_Data{lo, hi, std::move(rewards)};
    };
    // The bands overlap on purpose: 50 percent meets both the first and the third, and each band
    // that matches is worked through in list order.
    const std::vector<Reward_Data> bands = {
        band(40, 100, {{RewardTypes::Coins, 250}, {RewardTypes::Other, 3}}),
        band(0, 39, {{RewardTypes::Coins, 100}}),
        band(50, 50, {{RewardTypes::Other, 7}}),
    };
    struct Case {
        const char* name;
        bool timed;
        int seconds;    // the level's time
        float left;     // seconds left at the win
        float percent;  // TimePerct
        std::vector<std::string> lines;
        // The field is overwritten by each reward line, not summed: at half the time 250, 3 and 7
        // are logged in turn and 7 remains.
        int lastReward;  // the reward field after the evaluation
    };
    // The percentage is seconds left over the level's time: 20 of 60 gives 33.3333. With 23.9 of
    // 60 it is 39.8333, which must land in the 0 to 39 band, neither falling between the bands nor
    // rounding up to 40. A level with no time at all gives 0 percent instead of dividing by zero.
    const Case cases[] = {
        {"half the time left",
         true,
         60,
         30,
         50,
         {"Reward # 0-> 250 Coins", "Reward # 1-> 3 Other", "Reward # 0-> 7 Other"},
         7},
        {"a third left", true, 60, 20, 33.3333f, {"Reward # 0-> 100 Coins"}, 100},
        {"lower bound inclusive", true, 100, 40, 40, {"Reward # 0-> 250 Coins", "Reward # 1-> 3 Other"}, 3},
        {"just below a bound", true, 60, 23.9f, 39.8333f, {"Reward # 0-> 100 Coins"}, 100},
        {"untimed keeps its whole time", false, 90, 90, 100, {"Reward # 0-> 250 Coins", "Reward # 1-> 3 Other"}, 3},
        {"untimed without time", false, 0, 0, 0, {"Reward # 0-> 100 Coins"}, 100},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Makes the level added next the first one, which currentLevel = 1 then selects.
        c->Levels.clear();
        AddLevel({.objectives = 1, .timed = k.timed, .seconds = k.seconds, .giveReward = true, .bands = bands});
        c->currentLevel = 1;
        // Set by hand in place of playing the level down to this moment.
        c->LevelTime = k.left;
        mm::LogCapture log;
        c->GiveRewards();
        EXPECT_NEAR(c->TimePerct, k.percent, 1e-3);
        std::vector<std::string> lines;
        for (const mm::LogLine& l : log.Lines()) {
            EXPECT_EQ(l.level, mm::LogLevel::Info);
            lines.push_back(l.text);
        }
        // Comparing whole lists checks the order of the lines and that nothing further was logged.
        EXPECT_EQ(lines, k.lines);
        EXPECT_EQ(c->reward, k.lastReward);
    }
}

TEST_F(LevelTest, BandsAreEvaluatedAtTheWinOfATimedLevel) {
    AddLevel({.objectives = 1,
              .timed = true,
              .seconds = 60,
              .giveReward = true,
              .bands = {Reward_Data{40, 100, {{RewardTypes::Coins, 250}}}}});
    Play(1);
    // Stops half a second away from a change of the clock, which counts whole seconds, so small
    // differences in frame time cannot alter the reading. 30 of 60 is the 50 percent expected
    // below.
    engine().RunSeconds(29.5);  // 30 s left
    EXPECT_EQ(c->LevelTime, 30);
    mm::LogCapture log;
    GameManager::Instance().TaskComplete();
    EXPECT_TRUE(log.Contains(mm::LogLevel::Info, "Reward # 0-> 250 Coins"));
    EXPECT_EQ(c->TimePerct, 50);
    RunUntilFrozen();
    EXPECT_EQ(SaveData::Instance->Coins, 500) << "bands only log; the win pays the fixed amount";
}

TEST_F(LevelTest, RewardingLevelWithoutBandsLogsAtTheWin) {
    AddLevel({.objectives = 1, .giveReward = true});
    Play(1);
    mm::LogCapture log;
    GameManager::Instance().TaskComplete();
    EXPECT_TRUE(log.Contains(mm::LogLevel::Error, "No rewards have been defined in the inspector !"));
    // The missing bands are logged as an error, yet the win has to run on to its normal screen.
    RunUntilFrozen();
    EXPECT_TRUE(levelComplete->activeSelf());
}

// ---------------------------------------------------------------- game-over reasons

TEST_F(LevelTest, LossShowsTheReasonOfItsIndex) {
    struct Case {
        const char* name;
        std::vector<GameOver> states;
        int reason;
        bool shown;
        const char* text;
        // Null where the index is valid and no error is looked for.
        const char* error;
    };
    auto icon = mm::Sprite::MakeSolid("water", mm::Color::blue(), {32, 32});
    const Case cases[] = {
        {"first reason", {{nullptr, "Killed"}, {icon, "Drowned"}}, 0, true, "Killed", nullptr},
        {"second reason", {{nullptr, "Killed"}, {icon, "Drowned"}}, 1, true, "Drowned", nullptr},
        {"no reasons", {}, 0, false, "-", "Game over reason for index 0 does not exist !"},
        {"past the list", {{nullptr, "Killed"}}, 3, false, "-", "Game over reason for index 3 does not exist !"},
        {"negative", {{nullptr, "Killed"}}, -1, false, "-", "Game over reason for index -1 does not exist !"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        AddLevels(1);
        // Set after SetUp, which would otherwise discard it, and before the level is played.
        c->ReasonBased = true;
        c->States = k.states;
        Play(1);
        mm::LogCapture log;
        GameManager::Instance().GameLoose(k.reason);
        if (k.error) {
            EXPECT_TRUE(log.Contains(mm::LogLevel::Error, k.error));
        }
        // Checked before any time passes: the reason is filled in by the loss itself, not when the
        // failure screen appears.
        EXPECT_EQ(reasonObject->activeSelf(), k.shown);
        EXPECT_EQ(reasonText->text, k.text);
        if (k.shown) {
            // The first reason has no icon, so the logo must take over a null sprite as well.
            EXPECT_EQ(logo->sprite, k.states[static_cast<size_t>(k.reason)].Icon);
        }
        RunUntilFrozen();
        // An index outside the list costs only the reason; the failure screen still follows.
        EXPECT_TRUE(levelFailed->activeSelf());
    }
}

TEST_F(LevelTest, ReasonsStayHiddenWhenTheLevelDoesNotUseThem) {
    AddLevels(1);
    // Index 0 would be valid here, so it is the unset ReasonBased that keeps the reason hidden,
    // and without an error in the log.
    c->States = {{nullptr, "Killed"}};
    Play(1);
    mm::LogCapture log;
    GameManager::Instance().GameLoose(0);
    engine().RunSeconds(3.5);
    EXPECT_TRUE(levelFailed->activeSelf());
    EXPECT_FALSE(reasonObject->activeSelf());
    EXPECT_TRUE(log.Lines().empty());
}

// ---------------------------------------------------------------- buttons

TEST_F(LevelTest, PauseAndResumeButtons) {
    AddLevels(1);
    c->SequenceID = 4;
    std::vector<int> ads;
    VKR_AdsManager::SetInterstitialHandler([&](int id) { ads.push_back(id); });
    Play(1);
    c->PauseGame();
    EXPECT_EQ(mm::Time::timeScale(), 0);
    EXPECT_TRUE(mm::AudioListener::pause());
    c->ResumeGame();
    EXPECT_EQ(mm::Time::timeScale(), 1);
    EXPECT_FALSE(mm::AudioListener::pause());
    c->ShowAds();
    // Three calls lead to two requests, both carrying SequenceID as their id.
    EXPECT_EQ(ads, (std::vector<int>{4, 4}));

    // A player who switched the sound off gets the game back, still silent.
    GameManager::Instance().SoundOn = false;
    c->PauseGame();
    // Resuming restores the time scale in any case, but lifts the sound's pause only while SoundOn
    // is true.
    c->ResumeGame();
    EXPECT_EQ(mm::Time::timeScale(), 1);
    EXPECT_TRUE(mm::AudioListener::pause());
    GameManager::Instance().SoundOn = true;
    c->PauseGame();
    c->ResumeGame();
    EXPECT_FALSE(mm::AudioListener::pause());
}

TEST_F(LevelTest, NavigationButtons) {
    struct Case {
        const char* name;
        int level;
        const char* button;  // the operation the button is bound to
        const char* scene;   // null: nothing loads
        int currentLevelAfter;
    };
    const Case cases[] = {
        {"next level", 2, "NextLevel", "GamePlay", 3},
        {"next after the last playable level", 6, "NextLevel", nullptr, 6},
        {"main menu", 3, "MainMenu", "MainMenu", 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        // The operations under test load scenes by the names GamePlay and MainMenu, so both have
        // to be known to the engine.
        engine().SetBuildList({{"MainMenu", ""}, {"PlayerSelection", ""}, {"GamePlay", ""}});
        AddLevels(6);
        Play(k.level);
        // Goes through the type registry by the operation's name, as a button binding does, so a
        // missing registration fails here too. Call takes the object as an mm::Component, hence
        // the cast.
        ASSERT_TRUE(mm::Types().Find("VKR_GameController")->Call(static_cast<mm::Component*>(c), k.button, {}));
        // The new level is in the session before the scene changes, ready for the scene that loads
        // next.
        EXPECT_EQ(GameManager::Instance().CurrentLevel, k.currentLevelAfter);
        EXPECT_EQ(loadingScreen->activeSelf(), k.scene != nullptr);
        // Read before the frame in which a load takes effect; where no scene is expected, the name
        // must be the same afterwards.
        const std::string before = engine().activeScene()->name;
        engine().RunFrames(1);
        // The conversion sits inside the branch, so a null scene is never turned into a string.
        EXPECT_EQ(engine().activeScene()->name, k.scene ? std::string(k.scene) : before);
    }
}

}  // namespace
