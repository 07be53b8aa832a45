/*
 * Plays the game one call at a time: Advance notes a scene change, books coin changes, deals with
 * an open ad and then takes one menu step or one level step. On a level the path runs from the
 * result screen, prompts and intro to Fight, which steers the form or leaves the view to Aim in
 * shooting mode, and last to SwitchForms. Little is remembered between calls beyond deadlines,
 * flags for the steps already taken and the tallies that Report prints. Clicks on menus, prompts
 * and result screens are paced by unscaled time and so go on while the game is paused; fighting
 * uses the scaled clock.
 */
#include "app/AutoPlay.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "app/ScriptActions.h"
#include "framework/GameManager.h"
#include "framework/SaveData.h"
#include "gameplay/EnemyHealthManager.h"
#include "gameplay/Enemy_Wave_Spawner.h"
#include "gameplay/Transformation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSubsystem.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/packages/AdsMediationPanels.h"
#include "platform/ui/Button.h"
#include "gameplay/AnimalController.h"
#include "player/HealthManager.h"
#include "player/PlayerController.h"
#include "player/SmoothMouseLook.h"
#include "utilities/ObjectiveTrigger.h"

namespace mm::app {
namespace {

// Indexed by mode_. The button paths below, the counters in Unlocked and the per-mode tallies
// share this order, so a mode that is added or moved has to change in each of them, and in the "%
// 4" of OnMenu and the loop of Report.
constexpr const char* kModeNames[4] = {"survival", "bus", "robot", "war"};
constexpr const char* kModeButtons[4] = {"Canvas/ModePanel/SurvivalButton", "Canvas/ModePanel/BusButton",
                                         "Canvas/ModePanel/RobotButton", "Canvas/ModePanel/WarButton"};
// Seconds a person takes between two clicks on a menu.
constexpr double kClickPause = 0.6;
// Seconds the bot looks at a result screen before leaving it.
constexpr double kResultPause = 2.5;
// Melee reach and the band in which shooting mode is worth it, in metres.
constexpr float kMeleeReach = 1.4f;  // walk in this close: fists reach about a metre
// The band applies to enemies on foot. Other targets have no near limit, so they are shot at from
// any distance under the far one.
constexpr float kShootNear = 8.0f;
constexpr float kShootFar = 35.0f;

// Clock for clicks and result screens. Deadlines of the fight are on Time::time() instead, so a
// value from one must not be compared with the other.
double Now() {
    return Time::unscaledTime();
}

// Null both for a missing object and for a hidden one, so callers also use it to ask whether a
// screen is on show.
GameObject* Active(const std::string& path) {
    GameObject* go = Engine::Current().FindByPath(path, false);
    return go && go->activeInHierarchy() ? go : nullptr;
}

// The unlocked level counter of a mode.
int Unlocked(int mode) {
    const SaveData* save = SaveData::Instance.get();
    if (!save) return 1;
    const int counters[4] = {save->Level, save->LevelBus, save->LevelRobot, save->LevelWar};
    // A counter of 0 still gives 1, so the downward search in OnMenu tries at least level 1.
    return std::max(1, counters[mode]);
}

// Looks at the object and then at each parent up to the root, so a close button counts however
// deep it sits in the ad. One without such a parent belongs to the game's own panels and is left
// to OnMenu and OnLevel.
bool IsAdOverlay(const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        const GameObject* g = t->gameObject();
        if (g->name == "PromotionScreen" || g->GetComponent<AdsMediationAdPanel>()) return true;
    }
    return false;
}

// Both input layers, as the on-screen stick and the keyboard would move them.
void HoldAxis(const char* name, float value) {
    TouchInput::SetAxis(name, value);
    if (InputSubsystem* input = InputSubsystem::Current()) input->state().SetAxis(name, value);
}

void HoldButton(const char* name, bool down) {
    TouchInput::SetButton(name, down);
    if (InputSubsystem* input = InputSubsystem::Current()) input->state().SetButton(name, down);
}

// Shooting mode in or out with its on-screen button, as a player does.
void ToggleShooting(PlayerController& controller) {
    // The direct call is the way out when the button is missing or not clickable. The same
    // function serves both directions, so callers look at shootingMode before calling it.
    Button* button = controller.fireModeBtn.Get();
    if (button && button->IsClickable())
        PressButton(*button->gameObject());
    else
        controller.GroundShootingMode();
}

}  // namespace

AutoPlayer::AutoPlayer(uint64_t seed) {
    // The fixed constant gives the bot a different sequence from a generator seeded with the plain
    // seed, while equal seeds still lead to equal choices.
    random_.Seed(seed ^ 0x6175746f706c6179ull);
}

// Asks and books in one step: a true answer has already started the next pause, even if the click
// that follows fails. Put it last in a condition, or a turn is used up while another part is still
// false.
bool AutoPlayer::Ready(double seconds) {
    if (Now() < nextActionAt_) return false;
    nextActionAt_ = Now() + seconds;
    return true;
}

bool AutoPlayer::Click(const std::string& path) {
    GameObject* go = Active(path);
    if (!go) return false;
    Button* button = go->GetComponent<Button>();
    if (!button || !button->IsClickable()) return false;
    LogInfo("autoplay: click " + path);
    // PressButton hands back a text, and an empty one counts as success. The log line above is
    // written before the press, so it shows an attempt and not a result.
    return PressButton(*go).empty();
}

// True means an ad is on show, not that it was closed; Advance then does nothing more in this
// call. The press does not go through Ready, so it neither waits for the menu pause nor starts
// one.
bool AutoPlayer::CloseOverlays() {
    for (GameObject* go : Engine::Current().HierarchyOrder()) {
        if (go->name != "CloseButton" || !go->activeInHierarchy() || !IsAdOverlay(go)) continue;
        Button* button = go->GetComponent<Button>();
        if (!button || !button->IsClickable()) return true;  // an ad counting down: wait for it
        LogInfo("autoplay: closes " + go->Path());
        PressButton(*go);
        return true;
    }
    return false;
}

void AutoPlayer::Advance() {
    const std::string scene = SceneManager::GetActiveScene().name;
    if (scene != scene_) {
        scene_ = scene;
        sceneSince_ = Now();
        // Gives a new scene one click pause before the first press. mode_ is left out of the reset
        // below because the next level selection has to go on from it.
        nextActionAt_ = Now() + kClickPause;
        pickedMode_ = pickedLevel_ = pickedRobot_ = pickedSky_ = resultSeen_ = false;
        ReleaseControls();
        screens_.push_back(scene);
        if (scene == "GamePlay") {
            // The first change of form comes 25 to 45 seconds into the level, and shooting mode
            // waits for 8.
            nextSwitchAt_ = 25 + random_.Range(0.0f, 20.0f);
            nextShootingAt_ = 8;
            shootingUntil_ = 0;
            killed_.clear();
            nextKillCountAt_ = 0;
            levelScore_ = 0;
        }
    }
    if (SaveData::Instance) {
        const int coins = SaveData::Instance->Coins;
        // The -1 at the start makes the first reading a baseline, so coins from earlier runs are
        // not counted as earned. A balance going 100, 150, 120 adds 50 to earned and 30 to spent;
        // a gain and a purchase between two calls show up only as their difference.
        if (lastCoins_ >= 0 && coins > lastCoins_) earned_ += coins - lastCoins_;
        if (lastCoins_ >= 0 && coins < lastCoins_) spent_ += lastCoins_ - coins;
        lastCoins_ = coins;
    }
    // Runs before the ad check, so the wave figures are kept up while an ad covers the level.
    if (scene == "GamePlay") WatchWaves();
    if (CloseOverlays()) return;
    if (scene == "GamePlay")
        OnLevel();
    else
        OnMenu(scene);
}

void AutoPlayer::OnMenu(const std::string& scene) {
    if (!Ready(kClickPause)) return;
    if (scene == "ConscentScene") {
        Click("Canvas/ConsentPanel/AcceptButton");
    } else if (scene == "MainMenu") {
        // A dialog left open is closed first and takes this turn; play is pressed on a later one.
        for (const char* dialog : {"Canvas/HelpScreen/CloseButton", "Canvas/StorePanel/CloseButton",
                                   "Canvas/OfferPanel/CloseButton", "Canvas/ExitDialogue/NoButton"})
            if (Click(dialog)) return;
        Click("Canvas/PlayButton");
    } else if (scene == "LevelSelection") {
        if (!pickedMode_) {
            // From -1 the picks run 0, 1, 2, 3 and then 0 again. The step comes before the click,
            // so when a mode's button cannot be pressed the next turn tries the following mode
            // instead of sticking to this one.
            mode_ = (mode_ + 1) % 4;
            pickedMode_ = Click(kModeButtons[mode_]);
            return;
        }
        if (pickedLevel_) return;  // robot selection is loading
        // The furthest unlocked level whose button is there.
        for (int level = Unlocked(mode_); level >= 1; --level) {
            // A failed click costs nothing here and the loop moves down at once: with level 7
            // unlocked but buttons only up to 5, it tries 7 and 6 and plays 5. If none can be
            // pressed, the search starts again after the pause.
            if (Click("Canvas/LevelPanel/Content/" + std::to_string(level))) {
                level_ = level;
                pickedLevel_ = true;
                LogInfo(std::string("autoplay: plays ") + kModeNames[mode_] + " level " + std::to_string(level));
                return;
            }
        }
    } else if (scene == "PlayerSelection") {
        if (!pickedRobot_) {
            pickedRobot_ = Click("Canvas/PlayButton");
            return;
        }
        if (pickedSky_) return;  // the level is loading
        const int sky = random_.Range(0, 3);
        // Sky0 stands in when the drawn sky cannot be clicked. If that fails too, the flag stays
        // false and the next turn draws again.
        pickedSky_ = Click("Canvas/SkyPanel/Sky" + std::to_string(sky)) || Click("Canvas/SkyPanel/Sky0");
    }
}

// Stays true for as long as a result screen is up, which keeps OnLevel from driving the form. The
// counting inside happens once per level, guarded by resultSeen_ until the scene changes.
bool AutoPlayer::LevelEnded() {
    const bool won = Active("Canvas/LevelComplete") || Active("Canvas/FinalComplete");
    const bool lost = Active("Canvas/LevelFailed");
    if (!won && !lost) return false;
    if (!resultSeen_) {
        resultSeen_ = true;
        resultAt_ = Now();
        ReleaseControls();
        // mode_ is still -1 if a level opens without level selection; the clamp books it under
        // mode 0 instead of indexing before the array.
        const int m = std::clamp(mode_, 0, 3);
        (won ? won_ : lost_) += 1;
        (won ? wonByMode_ : lostByMode_)[m] += 1;
        std::ostringstream line;
        line << "autoplay: " << kModeNames[m] << " level " << level_ << (won ? " won" : " lost") << " after "
             << static_cast<int>(Now() - sceneSince_) << " s";
        LogInfo(line.str());
        // OnLevel counts only every half second, so this last look picks up enemies that died
        // since. It has to come before killed_.size() is written below.
        CountKills();
        const GameManager& session = GameManager::Instance();
        std::ostringstream summary;
        summary << kModeNames[m] << " level " << level_ << ": " << (won ? "won" : "lost") << " after "
                << static_cast<int>(Now() - sceneSince_) << " s, " << killed_.size() << " kills, score "
                << std::max(levelScore_, session.currentScore) << ", " << session.coinsCount
                << " coins picked up; screens:";
        for (size_t i = 0; i < screens_.size(); ++i) summary << (i ? " > " : " ") << screens_[i];
        levelLines_.push_back(summary.str());
        // The next summary then starts with the screens passed after this level.
        screens_.clear();
    }
    // Ready is asked second, so no pause is booked while the result screen is still being looked
    // at.
    if (Now() - resultAt_ >= kResultPause && Ready(kClickPause)) {
        for (const char* menu :
             {"Canvas/LevelComplete/MenuButton", "Canvas/FinalComplete/MenuButton", "Canvas/LevelFailed/MenuButton"})
            if (Click(menu)) break;
    }
    return true;
}

// Enemies of the level seen dead, by object, so a corpse that lingers counts once.
void AutoPlayer::CountKills() {
    for (const EnemyHealthManager* enemy : Engine::Current().FindObjectsOfType<EnemyHealthManager>(true))
        if (enemy->dead) {
            const ObjectId id = enemy->gameObject()->id();
            // Packs both halves of the id into one key, the index in the upper 32 bits: index 3
            // with generation 2 becomes 0x300000002. With the generation in the key, a new enemy
            // in a reused slot counts as another kill.
            killed_.insert(uint64_t{id.index} << 32 | id.generation);
        }
}

// Both peaks cover the whole run; a new level does not reset them.
void AutoPlayer::WatchWaves() {
    if (const Enemy_Wave_Spawner* spawner = FindObjectOfType<Enemy_Wave_Spawner>())
        largestWave_ = std::max(largestWave_, spawner->WaveCreated());
    // Counted from the scene itself, whatever the spawner believes.
    int alive = 0;
    for (const char* tag : {"Enemy", "EnemyCar"})
        for (GameObject* enemy : FindGameObjectsWithTag(tag)) {
            const EnemyHealthManager* health = enemy->GetComponent<EnemyHealthManager>();
            if (enemy->activeInHierarchy() && health && !health->dead && !health->TrafficCar && !health->isBuilding)
                ++alive;
        }
    mostAlive_ = std::max(mostAlive_, alive);
}

void AutoPlayer::OnLevel() {
    if (LevelEnded()) return;
    levelScore_ = std::max(levelScore_, GameManager::Instance().currentScore);
    // The count walks over the enemies of the scene, so it runs twice a second and not on each
    // call. The set makes repeated sightings harmless.
    if (Time::time() >= nextKillCountAt_) {
        CountKills();
        nextKillCountAt_ = Time::time() + 0.5;
    }
    // Tutorial messages and help panels wait for a click.
    for (const char* prompt :
         {"Canvas/TutorialPanel/Message1/ContinueButton", "Canvas/TutorialPanel/Message2/ContinueButton",
          "Canvas/HelpScreen/CloseButton", "Canvas/TutorialScreen/CloseButton"}) {
        // Returns even when the click has to wait, so the bot does not fight behind a prompt. This
        // comes before the check for a stopped clock because a prompt may be what paused the game.
        if (Active(prompt)) {
            if (Ready(kClickPause)) Click(prompt);
            return;
        }
    }
    if (Time::timeScale() == 0) return;
    // The intro fly-over: the controls come with the gameplay UI.
    if (GameObject* ui = Engine::Current().FindByPath("GameUI", true); ui && !ui->activeInHierarchy()) {
        // Reached only when GameUI exists and is hidden; a level without that object goes straight
        // on to the fight.
        ReleaseControls();
        return;
    }

    // Without a Transformation in the scene, the object tagged Player is used, fights as a robot
    // and does not change form.
    Transformation* switcher = FindObjectOfType<Transformation>();
    GameObject* form = switcher ? switcher->currentPlayer.Get() : nullptr;
    if (!form) form = FindWithTag("Player");
    if (!form || !form->activeInHierarchy()) {
        ReleaseControls();  // between forms, or dead
        return;
    }
    Form kind = Form::Robot;
    if (switcher && form == switcher->Car.Get()) kind = Form::Car;
    if (switcher && form == switcher->Animal.Get()) kind = Form::Animal;
    // Fight goes first because SwitchForms lets go of the controls before it presses; the other
    // way round, Fight would set the axes again for the form being left.
    Fight(*form, kind);
    if (switcher) SwitchForms(kind);
}

namespace {

// What the bot goes for: spawned enemies first, traffic only when it is close.
struct Choice {
    GameObject* target = nullptr;
    float distance = 1e30f;
};

Choice NearestEnemy(Vector3 at) {
    // Kept apart so that traffic wins only when it is both under 25 m and nearer than the best
    // enemy. With an enemy at 30 m, a traffic car at 20 m is chosen but one at 28 m is not; with
    // no enemy at all, traffic is taken at any distance. If both stay empty, the target is null.
    Choice best, traffic;
    for (const char* tag : {"Enemy", "EnemyCar"}) {
        for (GameObject* enemy : FindGameObjectsWithTag(tag)) {
            if (!enemy->activeInHierarchy()) continue;
            const EnemyHealthManager* health = enemy->GetComponent<EnemyHealthManager>();
            // The health may sit on a child, but the tagged object stays the target, since its
            // position and tag are what Fight uses.
            if (!health) health = enemy->GetComponentInChildren<EnemyHealthManager>();
            if (!health || health->dead || health->isBuilding) continue;
            const float d = Vector3::Distance(at, enemy->transform()->position());
            Choice& slot = health->TrafficCar ? traffic : best;
            if (d < slot.distance) slot = {enemy, d};
        }
    }
    if (!best.target || (traffic.target && traffic.distance < 25 && traffic.distance < best.distance))
        return traffic.target ? traffic : best;
    return best;
}

// Degrees the view has to turn, left-right and up-down, to look from `from` along `forward` at `to`.
Vector2 AimError(Vector3 from, Vector3 forward, Vector3 to) {
    const Vector3 want = (to - from).normalized();
    // Left-right is measured on the ground plane only. If either direction is almost vertical it
    // has no heading there, and the yaw stays 0.
    Vector3 flatWant{want.x, 0, want.z}, flatNow{forward.x, 0, forward.z};
    const float yaw = flatWant.sqrMagnitude() > 1e-6f && flatNow.sqrMagnitude() > 1e-6f
                          ? Vector3::SignedAngle(flatNow, flatWant, Vector3::up())
                          : 0.0f;
    // For unit vectors, the arcsine of y is the angle above the horizon. Looking level at a point
    // 3 m up and 4 m ahead gives y = 0.6 and a pitch of about 37 degrees, positive meaning up. The
    // clamp keeps a rounding error just past 1 from turning into NaN.
    const float pitch =
        (Mathf::Asin(std::clamp(want.y, -1.0f, 1.0f)) - Mathf::Asin(std::clamp(forward.y, -1.0f, 1.0f))) *
        Mathf::Rad2Deg;
    return {yaw, pitch};
}

// Whether a pond lies a few steps (for the car, a braking distance) ahead of the form.
bool WaterAhead(const GameObject& form, bool car) {
    Vector3 ahead = form.transform()->forward();
    ahead.y = 0;
    if (ahead.sqrMagnitude() < 1e-6f) return false;
    // With the 2 m radius below, this covers 3 to 7 m ahead on foot and 12 to 16 m for the car.
    // The direction was flattened first, so a tilted form does not probe into the ground or the
    // air.
    const Vector3 probe = form.transform()->position() + ahead.normalized() * (car ? 14.0f : 5.0f);
    for (Collider* c : Physics::OverlapSphere(probe, 2.0f, kAllLayers, QueryTriggerInteraction::Collide))
        if (c->gameObject()->CompareTag("Water")) return true;
    return false;
}

}  // namespace

// The first case that fits decides the controls for this call: no target, water ahead, shooting
// mode, an objective point, starting to shoot, and last closing in to attack. Cases that return
// early set or release what an earlier call may have left held.
void AutoPlayer::Fight(GameObject& form, Form kind) {
    const Vector3 at = form.transform()->position();
    auto [target, best] = NearestEnemy(at);
    // An objective point on show comes first: the waves follow the player anyway.
    bool goingToPoint = false;
    // The first point not yet done replaces the enemy found above, however near that enemy is.
    for (ObjectiveTrigger* point : Engine::Current().FindObjectsOfType<ObjectiveTrigger>()) {
        if (!point->done) {
            target = point->gameObject();
            best = Vector3::Distance(at, target->transform()->position());
            goingToPoint = true;
            break;
        }
    }
    auto* controller = form.GetComponent<PlayerController>();
    const double now = Time::time();
    if (!target) {
        // Nothing in sight: stroll so the waves come.
        HoldAxis("Vertical", 0.5f);
        HoldAxis("Horizontal", 0.2f);
        HoldButton("FireBullets", false);
        if (controller && controller->shootingMode) ToggleShooting(*controller);
        return;
    }
    Vector3 to = target->transform()->position() - at;
    // Height is dropped from both directions, so a target on a slope or roof does not distort the
    // turning angle.
    to.y = 0;
    Vector3 forward = form.transform()->forward();
    forward.y = 0;
    float angle = 0;
    if (to.sqrMagnitude() > 1e-6f && forward.sqrMagnitude() > 1e-6f)
        angle = Vector3::SignedAngle(forward, to, Vector3::up());
    // Full turn from 45 degrees on and proportional below: 22.5 degrees gives 0.5, and -90 gives
    // -1.
    const float steer = std::clamp(angle / 45.0f, -1.0f, 1.0f);
    // Punches only land on enemies on foot; vehicles are shot.
    const bool onFoot = target->CompareTag("Enemy");

    if (now >= nextStatusAt_) {
        nextStatusAt_ = now + 5;
        std::ostringstream status;
        const HealthManager* health = form.GetComponent<HealthManager>();
        status << "autoplay: " << form.name << " at " << static_cast<int>(at.x) << "," << static_cast<int>(at.z)
               << " health " << (health ? static_cast<int>(health->playerHealth) : 0) << ", target " << target->name
               << " " << static_cast<int>(best) << " m, score " << GameManager::Instance().currentScore;
        LogInfo(status.str());
    }

    // A person steers round a pond instead of walking or driving into it.
    if (!(controller && controller->shootingMode) && WaterAhead(form, kind == Form::Car)) {
        // The turn is to the same side wherever the target is, so it carries on until the probe
        // finds no water. Steering by the target here could swing back towards the pond. The car
        // lets go of the throttle, while the others creep forward.
        HoldAxis("Vertical", kind == Form::Car ? 0.0f : 0.3f);
        HoldAxis("Horizontal", 1);
        HoldButton("FireBullets", false);
        return;
    }
    if (controller && controller->shootingMode) {
        Aim(*controller, *target);
        // A walking enemy at 6 m ends shooting at once, as fists take over; a vehicle at 6 m is
        // shot at until the time runs out.
        const bool done = goingToPoint || now >= shootingUntil_ || (onFoot && best < kShootNear) || best > kShootFar;
        if (done) {
            // Aim has just set these axes in this same call, so they are cleared after it and the
            // view does not keep turning.
            HoldAxis("Mouse X", 0);
            HoldAxis("Mouse Y", 0);
            ToggleShooting(*controller);
            // After an enemy on foot there is a break of 6 to 12 seconds for fists. For a vehicle
            // it is only half a second, because punches do nothing to it.
            nextShootingAt_ = now + (onFoot ? 6 + random_.Range(0.0f, 6.0f) : 0.5);
        }
        return;
    }
    if (goingToPoint) {
        // With the target more than 100 degrees off, a slow step lets the form turn round instead
        // of running a wide arc away from it.
        HoldAxis("Vertical", std::fabs(angle) > 100 ? 0.3f : 1.0f);
        HoldAxis("Horizontal", steer);
        HoldButton("FireBullets", false);
        return;
    }
    if (controller && kind == Form::Robot && best < kShootFar && (!onFoot || best > kShootNear) &&
        now >= nextShootingAt_) {
        // Walking and punching stop before the mode changes; aiming starts on the next call, once
        // shootingMode is set.
        ReleaseControls();
        ToggleShooting(*controller);
        shootingUntil_ = now + (onFoot ? 4 + random_.Range(0.0f, 3.0f) : 12);
        return;
    }
    // A distance is not below 0, so the car does not stop for its target and drives into it; the
    // other forms halt within reach.
    const bool close = best < (kind == Form::Car ? 0.0f : kMeleeReach);
    HoldAxis("Vertical", close ? 0.0f : (std::fabs(angle) > 100 ? 0.3f : 1.0f));
    HoldAxis("Horizontal", steer);
    // Punching starts at 2.8 m, twice the reach, while the robot is still walking the last steps
    // in.
    HoldButton("FireBullets", kind == Form::Robot && onFoot && best < kMeleeReach * 2.0f);
    // The breath needs the target within 8 m and 30 degrees of straight ahead. It shares
    // nextFireAt_ with the shots in Aim.
    if (kind == Form::Animal && best < 8 && std::fabs(angle) < 30 && now >= nextFireAt_) {
        nextFireAt_ = now + 1.5;
        if (auto* animal = form.GetComponent<AnimalController>()) animal->FireAttack();
    }
}

void AutoPlayer::Aim(PlayerController& controller, GameObject& target) {
    Transform* rig = controller.mainCam.Get();
    if (!rig) return;
    const auto* look = rig->gameObject()->GetComponent<SmoothMouseLook>();
    // The error is divided by this below, so a missing component or a value of 0 falls back to 1.
    const float sensitivity = look && look->sensitivityAmt > 0 ? look->sensitivityAmt : 1.0f;
    // Aims one metre above the target's origin.
    const Vector2 error = AimError(rig->position(), rig->forward(), target.transform()->position() + Vector3{0, 1, 0});
    // A share of the error each frame, as a hand on the stick closes in on the mark.
    HoldAxis("Mouse X", std::clamp(error.x * 0.15f / sensitivity, -3.0f, 3.0f));
    // An error of 20 degrees at sensitivity 5 gives 0.6. At sensitivity 1 it would give exactly 3,
    // and larger errors are held there, so a target behind the player does not whip the view
    // round.
    HoldAxis("Mouse Y", std::clamp(error.y * 0.15f / sensitivity, -3.0f, 3.0f));
    // Fire while the crosshair is on a live enemy.
    const double now = Time::time();
    const GameObject* aimed = controller.Target.Get();
    const EnemyHealthManager* health = aimed ? aimed->GetComponent<EnemyHealthManager>() : nullptr;
    // Being turned towards the enemy is not enough: the controller itself must report a live one
    // as its Target. Shots are then at least 0.3 seconds apart.
    if (now < nextFireAt_ || !health || health->dead) return;
    GameObject* button = controller.FireBulletButton.Get();
    Button* b = button && button->activeInHierarchy() ? button->GetComponent<Button>() : nullptr;
    if (b && b->IsClickable()) {
        PressButton(*button);
        nextFireAt_ = now + 0.3;
    }
}

void AutoPlayer::SwitchForms(Form kind) {
    const double now = Time::time();
    if (now < nextSwitchAt_) return;
    Transformation* switcher = FindObjectOfType<Transformation>();
    if (!switcher) return;
    // The robot picks one of its two buttons; the car and the animal go back with the one they show.
    GameObject* car = switcher->TransformBtn1.Get();
    GameObject* animal = switcher->TransformBtn2.Get();
    GameObject* button = kind == Form::Car      ? car
                         : kind == Form::Animal ? animal
                                                : (random_.Range(0, 2) == 0 ? car : animal);
    Button* b = button && button->activeInHierarchy() ? button->GetComponent<Button>() : nullptr;
    // The deadline is left as it is, so a button that cannot be pressed yet is tried again on the
    // next call, with a new draw if the form is the robot.
    if (!b || !b->IsClickable()) return;
    ReleaseControls();
    LogInfo("autoplay: switches form with " + button->Path());
    PressButton(*button);
    // kind is the form being left. Leaving the robot gives the car or animal 12 to 20 seconds;
    // going back to the robot gives it 40 to 70.
    nextSwitchAt_ = now + (kind == Form::Robot ? 12 + random_.Range(0.0f, 8.0f) : 40 + random_.Range(0.0f, 30.0f));
}

// Has to cover each axis and button that Fight and Aim set; one added there and not here would
// stay held through menus and changes of form.
void AutoPlayer::ReleaseControls() {
    HoldAxis("Vertical", 0);
    HoldAxis("Horizontal", 0);
    HoldAxis("Mouse X", 0);
    HoldAxis("Mouse Y", 0);
    HoldButton("FireBullets", false);
}

std::string AutoPlayer::Report() const {
    std::ostringstream out;
    const int coins = SaveData::Instance ? SaveData::Instance->Coins : 0;
    out << "autoplay: " << played() << " levels played, " << won_ << " won, " << lost_ << " lost, " << coins
        << " coins (" << earned_ << " earned, " << spent_ << " spent)";
    for (int m = 0; m < 4; ++m)
        out << "\n  " << kModeNames[m] << ": " << wonByMode_[m] << " won, " << lostByMode_[m] << " lost";
    for (const std::string& line : levelLines_) out << "\n  " << line;
    out << "\n  waves: largest " << largestWave_ << ", most alive at once " << mostAlive_;
    // Groups equal messages under one count, and being an ordered map it lists them by level name
    // and text, not by time.
    std::map<std::string, int> kinds;
    for (const LogLine& line : LogHistory())
        if (line.level != LogLevel::Info) ++kinds[std::string(LogLevelName(line.level)) + ": " + line.text];
    out << "\n  warnings and errors: " << (kinds.empty() ? "none" : "");
    for (const auto& [text, count] : kinds) out << "\n    " << count << " x " << text;
    return out.str();
}

}  // namespace mm::app
