// The coin store and the offer panel on panels built in code.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "MenusFixture.h"
#include "ads/AdqCaller.h"
#include "menus/VKR_OfferWall.h"
#include "menus/VKR_StoreManager.h"
#include "platform/services/Files.h"
#include "platform/services/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace {

using menustest::MenusTest;

// Drives the coin store and the rewarded-video offer on scene objects assembled in code, and
// checks the balance, texts and save file they leave behind. Build adds the component and fills in
// its references first; the tests then run a frame before they look at what it shows. Presses,
// direct calls and raised events follow, and the coins are read back from SaveData. That balance,
// the GameManager flags and the static completed-video event are shared by the panels built within
// a test, so the tests set or reset them where a case depends on them.
class StoreTest : public MenusTest {
protected:
    // Item i gets prices[i] and a button of its own, while key and amount are the same for all
    // items. A second call points `store` at the new panel and leaves the earlier one alive, so a
    // loop that wants one store at a time must destroy it.
    VKR_StoreManager* Build(const std::vector<int>& prices) {
        GameManager::Instance().Initialized = true;
        mm::GameObject* panel = Make("Store");
        store = panel->AddComponent<VKR_StoreManager>();
        store->Coins = Make("Coins", panel)->AddComponent<mm::Text>();
        for (size_t i = 0; i < prices.size(); ++i) {
            mm::Button* button = Make("Item" + std::to_string(i), panel)->AddComponent<mm::Button>();
            Make("Name", button->gameObject())->AddComponent<mm::Text>();
            Make("Price", button->gameObject())->AddComponent<mm::Text>();
            Make("Icon", button->gameObject())->AddComponent<mm::Image>();
            VirtualItem item;
            item.Name = "Pack " + std::to_string(i);
            item.ItemKey = "Bullets";
            item.Price = prices[i];
            item.AmountToGive = 10;
            item.Icon = mm::Sprite::MakeSolid("icon" + std::to_string(i), mm::Color::white(), {32, 32});
            item.ItemButton = button;
            // The list takes a copy, so the item has to be complete, button included, before this
            // line.
            store->VirtualItems.push_back(item);
        }
        return store;
    }
    // The index is not checked: i must be below the number of prices given to the latest Build.
    mm::Button& ItemButton(int i) { return *store->VirtualItems[static_cast<size_t>(i)].ItemButton; }
    // Works for "Name" and "Price" only; the "Icon" child carries an Image and no Text to read.
    std::string ChildText(int i, const char* child) {
        return ItemButton(i).transform()->Find(child)->gameObject()->GetComponent<mm::Text>()->text;
    }

    VKR_StoreManager* store = nullptr;
};

TEST_F(StoreTest, ItemButtonsShowTheirItemAndBuyIt) {
    SaveData::Instance->Coins = 250;
    Build({100, 40});
    engine().RunFrames(1);
    EXPECT_EQ(ChildText(0, "Name"), "Pack 0");
    EXPECT_EQ(ChildText(1, "Price"), "40");
    EXPECT_EQ(ItemButton(1).transform()->Find("Icon")->gameObject()->GetComponent<mm::Image>()->sprite,
              store->VirtualItems[1].Icon);
    EXPECT_EQ(store->Coins->text, "250");
    // 250 - 40 leaves 210. Had the press reached the first item, 250 - 100 would leave 150, so the
    // balance tells which item was bought.
    ASSERT_TRUE(ItemButton(1).Press());
    EXPECT_EQ(SaveData::Instance->Coins, 210) << "the second button buys the second item";
    engine().RunFrames(1);
    EXPECT_EQ(store->Coins->text, "210") << "the balance follows on the next frame";
}

TEST_F(StoreTest, APurchaseNeedsTheWholePrice) {
    const struct {
        int coins, price;
        int after;
        bool saved;
    } cases[] = {{100, 100, 0, true}, {99, 100, 99, false}, {150, 100, 50, true}};
    // The cases sit on both sides of the limit: exactly the price buys and leaves 0, one coin
    // short changes nothing and writes no save, and a surplus keeps the rest.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, price " + std::to_string(c.price));
        // Without an old save on disk, a file found after the purchase can only come from that
        // purchase.
        std::filesystem::remove(savePath());
        SaveData::Instance->Coins = c.coins;
        Build({c.price});
        engine().RunFrames(1);
        EXPECT_EQ(store->CoinsCheck(c.price), c.coins >= c.price);
        store->PurchaseVirtualItem(0);
        EXPECT_EQ(SaveData::Instance->Coins, c.after);
        EXPECT_EQ(std::filesystem::exists(savePath()), c.saved);
        if (c.saved) {
            EXPECT_EQ((*mm::ParseJson(*mm::ReadWholeFile(savePath().string())))["Coins"], c.after);
        }
        mm::DestroyImmediate(store->gameObject());
    }
    // At 0 after buying at exactly the price, a second click does nothing.
    SaveData::Instance->Coins = 100;
    Build({100});
    engine().RunFrames(1);
    ASSERT_TRUE(ItemButton(0).Press());
    // The first press wrote a save. Removing it lets the last check show that the refused press
    // did not write another.
    std::filesystem::remove(savePath());
    ASSERT_TRUE(ItemButton(0).Press());
    EXPECT_EQ(SaveData::Instance->Coins, 0);
    EXPECT_FALSE(std::filesystem::exists(savePath()));
}

TEST_F(StoreTest, ClosingTheStoreKeepsThePlayersSoundSwitch) {
    for (const bool soundOn : {true, false}) {
        GameManager::Instance().SoundOn = soundOn;
        Build({10});
        engine().RunFrames(1);
        // Puts the game into a paused state first, so that closing has something to undo. Time
        // must run again in both rounds, but audio resumes only when the player's sound is on.
        mm::Time::SetTimeScale(0);
        mm::AudioListener::SetPause(true);
        store->CloseStore();
        EXPECT_EQ(mm::Time::timeScale(), 1);
        EXPECT_EQ(mm::AudioListener::pause(), !soundOn);
        EXPECT_FALSE(store->gameObject()->activeSelf());
    }
}

class OfferWallTest : public MenusTest {
protected:
    // The event is static, so a listener of a panel still alive at the end would otherwise stay
    // registered for the next test.
    void TearDown() override {
        AdqCaller::OnRewardedVideoCompleted.Clear();
        MenusTest::TearDown();
    }
    // The panel is an object apart from the one carrying the component, so destroying the
    // component's object does not count as hiding the panel. With false the panel reference stays
    // unset.
    VKR_OfferWall* Build(bool withPanel) {
        wall = Make("Offers")->AddComponent<VKR_OfferWall>();
        if (withPanel) wall->OfferWall = Make("OfferPanel");
        return wall;
    }
    /// The main menu's offer: its button, the panel with its caption, and the balance text.
    VKR_OfferWall* BuildMenuOffer() {
        Build(true);
        wall->OfferButton = Make("OffersButton");
        wall->OfferCaption = Make("Caption", wall->OfferWall.Get())->AddComponent<mm::Text>();
        // Holds no number on purpose: a valid amount of 120 turns it into "Watch a video for 120
        // free coins", and an invalid one leaves it as it is.
        wall->OfferCaption->text = "Watch a video for free coins";
        wall->CoinsText = Make("CoinsText")->AddComponent<mm::Text>();
        return wall;
    }
    /// Uses a content folder of the test's own whose config/menus.json holds `json`.
    void UseMenusConfig(const std::string& json) {
        // Call this before building the offer, so that the amount is in place when the panel
        // starts. A failed write ends only this helper, before the content root is switched.
        const std::filesystem::path root = content_.path();
        std::filesystem::create_directories(root / "config");
        ASSERT_TRUE(mm::WriteFileAtomic(root / "config" / "menus.json", json));
        mm::SetContentRoot(root);
    }
    VKR_OfferWall* wall = nullptr;

private:
    menustest::TempFolder content_;
};

TEST_F(OfferWallTest, PanelHiddenAtStartAndTwoSecondWaitWhileNoVideoWatched) {
    Build(true);
    engine().RunFrames(1);
    EXPECT_FALSE(wall->OfferWall->activeSelf());
    EXPECT_TRUE(wall->waiting());
    // 1.9 s stops just short of the two-second wait, and 0.2 s more carries the clock past it.
    engine().RunSeconds(1.9);
    EXPECT_TRUE(wall->waiting());
    engine().RunSeconds(0.2);
    EXPECT_FALSE(wall->waiting());

    Build(false);
    engine().RunFrames(1);
    EXPECT_FALSE(wall->waiting()) << "no panel, no wait";
}

TEST_F(OfferWallTest, AWatchedVideoHidesTheOfferForTheRestOfTheRun) {
    Build(true);
    engine().RunFrames(1);
    // The panel was hidden at start, so it has to be visible here for the hiding by the event to
    // show.
    wall->OfferWall->SetActive(true);  // shown by its button
    AdqCaller::OnRewardedVideoCompleted.Raise();
    EXPECT_TRUE(GameManager::Instance().SessionAd);
    EXPECT_FALSE(wall->OfferWall->activeSelf());

    // Another screen with an offer panel: hidden, and no wait starts.
    mm::DestroyImmediate(wall->gameObject());
    EXPECT_EQ(AdqCaller::OnRewardedVideoCompleted.Count(), 0) << "a destroyed panel stops listening";
    // SessionAd is still set from the video above. That is why this panel is not waiting after its
    // first frame, unlike the one in the previous test.
    Build(true);
    engine().RunFrames(1);
    EXPECT_FALSE(wall->OfferWall->activeSelf());
    EXPECT_FALSE(wall->waiting());
    wall->RewardedVideoCompleted();
    EXPECT_FALSE(wall->OfferWall->activeSelf());
    wall->ShowRewardedVideo();  // no sequencer in this run: nothing happens
}

TEST_F(OfferWallTest, AWatchedVideoPaysWhatTheCaptionShowsOnceAndSavesIt) {
    UseMenusConfig(R"({"offerCoins": 120})");
    SaveData::Instance->Coins = 30;
    BuildMenuOffer();
    engine().RunFrames(1);
    EXPECT_EQ(wall->OfferCaption->text, "Watch a video for 120 free coins");
    EXPECT_TRUE(wall->OfferButton->activeSelf());

    // The configured 120 is added to the 30 already there, giving 150 in memory, in the save and
    // in the balance text.
    AdqCaller::OnRewardedVideoCompleted.Raise();
    EXPECT_EQ(SaveData::Instance->Coins, 150);
    EXPECT_EQ((*mm::ParseJson(*mm::ReadWholeFile(savePath().string())))["Coins"], 150) << "saved at once";
    EXPECT_EQ(wall->CoinsText->text, "150");
    EXPECT_FALSE(wall->OfferButton->activeSelf()) << "no longer offered this run";
    EXPECT_FALSE(wall->OfferWall->activeSelf());

    // A second completion in the run pays nothing more.
    AdqCaller::OnRewardedVideoCompleted.Raise();
    EXPECT_EQ(SaveData::Instance->Coins, 150);

    // The menu again, in the same run: the button stays away.
    mm::GameObject* button = wall->OfferButton.Get();
    mm::DestroyImmediate(wall->gameObject());
    mm::DestroyImmediate(button);
    BuildMenuOffer();
    engine().RunFrames(1);
    EXPECT_FALSE(wall->OfferButton->activeSelf());
}

TEST_F(OfferWallTest, AFullBalanceStaysFullAfterTheOffer) {
    UseMenusConfig(R"({"offerCoins": 250})");
    // 10 below the largest int, an offer of 250 would overflow by 240. The credit has to stop at
    // the maximum instead of wrapping to a negative balance.
    SaveData::Instance->Coins = std::numeric_limits<int>::max() - 10;
    BuildMenuOffer();
    engine().RunFrames(1);
    AdqCaller::OnRewardedVideoCompleted.Raise();
    EXPECT_EQ(SaveData::Instance->Coins, std::numeric_limits<int>::max());
}

TEST_F(OfferWallTest, ABadAmountIsReportedAndCreditsNothing) {
    // Covers a missing value, a string, zero, a negative, a fraction, and a whole number too large
    // for a 32-bit int, whose maximum is 2147483647.
    const struct {
        const char* json;
        const char* logged;  // part of the error
    } cases[] = {
        {R"({"storeAddress": "https://example.com"})", "config/menus.json has no value \"offerCoins\""},
        {R"({"offerCoins": "250"})", "\"offerCoins\" must be a whole number of at least 1, found \"250\""},
        {R"({"offerCoins": 0})", "found 0"},
        {R"({"offerCoins": -40})", "found -40"},
        {R"({"offerCoins": 2.5})", "found 2.5"},
        {R"({"offerCoins": 5000000000})", "found 5000000000"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.json);
        // Each case raises a completed video. The reset keeps that from making the next case's
        // offer count as already watched, which would also pay nothing and hide the real reason.
        GameManager::ResetForTests();
        SaveData::Instance->Coins = 30;
        std::filesystem::remove(savePath());
        UseMenusConfig(k.json);
        // Opened before the panel is built and anew for each case, so it catches errors from
        // startup and an earlier case's message cannot satisfy this one.
        mm::LogCapture log;
        BuildMenuOffer();
        engine().RunFrames(1);
        EXPECT_EQ(wall->OfferCaption->text, "Watch a video for free coins") << "the authored caption stays";
        AdqCaller::OnRewardedVideoCompleted.Raise();
        EXPECT_EQ(SaveData::Instance->Coins, 30);
        EXPECT_FALSE(std::filesystem::exists(savePath()));
        bool reported = false;
        for (const mm::LogLine& l : log.Lines())
            reported = reported || (l.level == mm::LogLevel::Error && l.text.find(k.logged) != std::string::npos);
        EXPECT_TRUE(reported);
        // The button and the text are reached through the wall, so they are destroyed before it.
        mm::DestroyImmediate(wall->OfferButton.Get());
        mm::DestroyImmediate(wall->CoinsText->gameObject());
        mm::DestroyImmediate(wall->gameObject());
    }
}

}  // namespace
