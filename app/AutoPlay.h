#pragma once
// The bot behind --autoplay: it plays like a person would, through the real UI and the real controls.
// It accepts the terms, goes through the menus, picks a mode (taking the four in turn), the furthest
// unlocked level of that mode, a robot it owns and a sky, then fights: it heads for the nearest live
// enemy, attacks when close, uses shooting mode and switches form now and then, closes every ad it
// meets, and when a level ends goes back to the menu for the next mode. It only clicks buttons and moves
// the on-screen controls; with the same seed a run does the same thing.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace mm {
class GameObject;
}
class PlayerController;

namespace mm::app {

/// One bot; Advance runs before every frame.
class AutoPlayer {
public:
    explicit AutoPlayer(uint64_t seed);

    /// Looks at the screen and acts (at most one click per call).
    void Advance();
    /// "autoplay: N levels played, W won, L lost, C coins" and the same per mode, then a line for each
    /// level (the screens passed on the way, kills, score, coins and the outcome), the largest enemy
    /// wave and the most wave enemies alive at once, and the warnings and errors of the run by kind.
    std::string Report() const;

    /// Levels ended so far, won and lost.
    int played() const { return won_ + lost_; }
    int won() const { return won_; }
    int lost() const { return lost_; }

private:
    enum class Form { Robot, Car, Animal };

    void OnMenu(const std::string& scene);
    void OnLevel();
    void WatchWaves();
    bool CloseOverlays();
    bool LevelEnded();
    void Fight(GameObject& form, Form kind);
    void Aim(PlayerController& controller, GameObject& target);
    void SwitchForms(Form kind);
    void CountKills();
    void ReleaseControls();
    bool Click(const std::string& path);
    bool Ready(double seconds);

    Random random_;
    double nextActionAt_ = 0;    // unscaled time of the next menu click
    std::string scene_;          // scene of the last call
    double sceneSince_ = 0;      // unscaled time the scene became active
    int mode_ = -1;              // mode being played (0 survival .. 3 war), -1 before the first
    int level_ = 0;              // level being played
    bool pickedMode_ = false;    // level selection: the mode button was pressed
    bool pickedLevel_ = false;   // level selection: a level was picked (robot selection loads)
    bool pickedRobot_ = false;   // robot selection: the play button was pressed
    bool pickedSky_ = false;     // robot selection: a sky was picked (the level loads)
    bool resultSeen_ = false;    // the level's result screen has been counted
    double resultAt_ = 0;        // unscaled time it was first seen
    double nextSwitchAt_ = 0;    // scaled level time of the next form switch
    double shootingUntil_ = 0;   // scaled level time shooting mode ends
    double nextShootingAt_ = 0;  // scaled level time shooting mode may start again
    double nextFireAt_ = 0;      // scaled level time the next shot or breath may go
    double nextStatusAt_ = 0;    // scaled level time of the next status line (debug log)
    int won_ = 0;
    int lost_ = 0;
    int lastCoins_ = -1;  // the balance last seen; each change counts as earned or spent
    int earned_ = 0;
    int spent_ = 0;
    std::array<int, 4> wonByMode_{};
    std::array<int, 4> lostByMode_{};
    std::vector<std::string> screens_;     // screens passed since the last level ended
    std::unordered_set<uint64_t> killed_;  // enemies of this level seen dead (object ids)
    double nextKillCountAt_ = 0;           // scaled level time of the next look for the dead
    int levelScore_ = 0;                   // highest score of this level (a done target resets it)
    std::vector<std::string> levelLines_;  // one summary line per level ended
    int largestWave_ = 0;                  // most enemies one wave of the spawner created
    int mostAlive_ = 0;                    // most enemies of the waves (not traffic, not buildings) alive at once
};

}  // namespace mm::app
