// The player's bindings: what a rebinding may take, what it replaces, and how stored ones come back.
#include "platform/input/Bindings.h"

#include <gtest/gtest.h>

#include "tests/TempFolder.h"
#include "platform/core/Log.h"
#include "platform/input/InputState.h"
#include "platform/services/Settings.h"

namespace mm {
namespace {

const BindableAction& Action(const char* name) {
    const BindableAction* a = FindBindableAction(name);
    if (!a) throw std::runtime_error(std::string("no action ") + name);
    return *a;
}

KeyCode Key(const char* name) {
    return *KeyFromName(name);
}

TEST(Bindings, ConflictsAreRefusedWithTheirReason) {
    struct Case {
        const char* action;
        BindingSlot slot;
        const char* key;
        const char* refusal;  // "" when the key is taken
    };
    const auto K = BindingSlot::Keyboard, P = BindingSlot::Gamepad;
    const Case cases[] = {
        {"Jump", K, "j", ""},
        {"Jump", K, "space", ""},  // its own key again
        {"Jump", K, "w", "W is already used for Walk forward"},
        {"Jump", K, "up", "Up is already used for Walk forward"},     // a second key of an action counts too
        {"Forward", K, "up", "Up is already used for Walk forward"},  // as does the action's own second key
        {"Jump", K, "escape", "Escape is kept for Back / pause"},
        {"Jump", K, "c", "C is kept for Crouch"},
        {"Jump", K, "f11", "F11 is kept for Full screen"},
        {"Jump", K, "mouse 0", "Left mouse button is no keyboard key"},
        {"Jump", K, "gamepad y", "Gamepad Y is no keyboard key"},
        {"Jump", P, "gamepad guide", ""},
        {"Jump", P, "gamepad y", "Gamepad Y is already used for Gun on / off"},  // the keys of on-screen buttons count
        {"Stomp", K, "g", "G is already used for Gun on / off"},
        {"Dragon", P, "gamepad left shoulder", "Gamepad left shoulder is already used for Car / robot"},
        {"TurnLeft", P, "gamepad guide", ""},  // an action without a pad button gets one
        {"Stomp", P, "gamepad guide", ""},     // one that had a trigger gives it up
        {"Jump", P, "gamepad left trigger", "Gamepad left trigger is already used for Ride / land dragon"},
        {"Jump", K, "f", "F is already used for Attack / fire"},
        // In the saddle the robot's own actions rest: the dragon's attacks may share their keys...
        {"Breath", K, "1", ""},
        {"Breath", P, "gamepad right trigger", ""},
        {"FireBall", K, "space", ""},
        // ...but not those of the stick that flies it, of landing, or of each other.
        {"Breath", K, "w", "W is already used for Walk forward"},
        {"Breath", P, "gamepad dpad left", "Gamepad dpad left is already used for Steer left"},
        {"Breath", K, "t", "T is already used for Ride / land dragon"},
        {"FireBall", P, "gamepad left trigger", "Gamepad left trigger is already used for Ride / land dragon"},
        {"Breath", K, "g", "G is already used for Dragon fire ball"},
        {"FireBall", K, "c", "C is kept for Crouch"},
        {"Dragon", K, "f", "F is already used for Attack / fire"},
        {"Forward", P, "gamepad y", "Gamepad Y is already used for Gun on / off"},
        {"Jump", P, "gamepad x", "Gamepad X is already used for Attack / fire"},
        {"Jump", P, "gamepad dpad up", "Gamepad dpad up is already used for Walk forward"},
        {"Jump", P, "gamepad b", "Gamepad B is kept for Crouch"},
        {"Jump", P, "gamepad start", "Gamepad start is kept for Back / pause"},
        {"Jump", P, "k", "K is no gamepad button"},
    };
    for (const Case& c : cases) {
        InputConfig config = InputConfig::Default();
        const InputConfig before = config;
        const std::string refusal = Rebind(config, Action(c.action), c.slot, Key(c.key));
        EXPECT_EQ(refusal, c.refusal) << c.action << " " << c.key;
        if (refusal.empty())
            EXPECT_EQ(BoundKey(config, Action(c.action), c.slot), Key(c.key)) << c.key;
        else
            EXPECT_EQ(config, before) << "a refused key changes nothing: " << c.key;
    }
}

TEST(Bindings, ARebindingReplacesOnlyTheFirstKeyOfItsKind) {
    InputConfig config = InputConfig::Default();
    ASSERT_EQ(Rebind(config, Action("Forward"), BindingSlot::Keyboard, KeyCode::I), "");
    ASSERT_EQ(Rebind(config, Action("Forward"), BindingSlot::Gamepad, Key("gamepad guide")), "");
    EXPECT_EQ(config.axes["Vertical"].positive, (std::vector<std::string>{"i", "up", "gamepad guide"}));
    ASSERT_EQ(Rebind(config, Action("Attack"), BindingSlot::Keyboard, KeyCode::H), "");
    EXPECT_EQ(config.buttons["FireBullets"],
              (std::vector<std::string>{"h", "left ctrl", "gamepad x", "gamepad right shoulder"}));
    // W is free now, so another action may take it.
    EXPECT_EQ(Rebind(config, Action("Jump"), BindingSlot::Keyboard, KeyCode::W), "");

    // The rebound key drives the axis through the input state; the old one no longer does.
    InputState state(config);
    state.SetKey(KeyCode::W, true);
    state.Sample(0.016f);
    EXPECT_EQ(state.GetAxisRaw("Vertical"), 0);
    EXPECT_TRUE(state.GetButton("Jump"));
    state.SetKey(KeyCode::W, false);
    state.SetKey(KeyCode::I, true);
    state.Sample(0.016f);
    EXPECT_EQ(state.GetAxisRaw("Vertical"), 1);
}

TEST(Bindings, StoredBindingsComeBackAndDamagedOnesAreWarnedAbout) {
    test::TempFolder tmp;
    StoredSettings store(tmp / "settings.json");
    // Forward and Jump swapped: each only fits once the other has moved.
    StoreBinding(store, Action("Jump"), BindingSlot::Keyboard, KeyCode::W);
    StoreBinding(store, Action("Forward"), BindingSlot::Keyboard, KeyCode::Space);
    StoreBinding(store, Action("Jump"), BindingSlot::Gamepad, Key("gamepad guide"));
    store.SetInt("Bind Back Key", 9999);                                       // no key at all
    store.SetInt("Bind Left Pad", static_cast<int>(KeyCode::K));               // a key where a pad button belongs
    StoreBinding(store, Action("Attack"), BindingSlot::Keyboard, KeyCode::D);  // Steer right has D
    InputConfig config = InputConfig::Default();
    LogCapture log;
    ApplyStoredBindings(config, StoredSettings(tmp / "settings.json"));
    EXPECT_EQ(BoundKey(config, Action("Jump"), BindingSlot::Keyboard), KeyCode::W);
    EXPECT_EQ(BoundKey(config, Action("Forward"), BindingSlot::Keyboard), KeyCode::Space);
    EXPECT_EQ(BoundKey(config, Action("Jump"), BindingSlot::Gamepad), Key("gamepad guide"));
    EXPECT_EQ(BoundKey(config, Action("Back"), BindingSlot::Keyboard), KeyCode::S);
    EXPECT_EQ(BoundKey(config, Action("Left"), BindingSlot::Gamepad), Key("gamepad dpad left"));
    EXPECT_EQ(BoundKey(config, Action("Attack"), BindingSlot::Keyboard), KeyCode::F);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Bind Back Key\" is 9999, no keyboard key"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Bind Left Pad\" is"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Bind Attack Key\": D is already used for Steer right"));

    // The saddle's keys stored beside the robot's: "Bind Breath Key" on 1 shares Car / robot's key.
    StoreBinding(store, Action("Breath"), BindingSlot::Keyboard, KeyCode::Alpha1);
    InputConfig shared = InputConfig::Default();
    LogCapture quiet;
    ApplyStoredBindings(shared, StoredSettings(tmp / "settings.json"));
    EXPECT_EQ(BoundKey(shared, Action("Breath"), BindingSlot::Keyboard), KeyCode::Alpha1);
    EXPECT_EQ(BoundKey(shared, Action("CarForm"), BindingSlot::Keyboard), KeyCode::Alpha1);
    EXPECT_FALSE(quiet.Contains(LogLevel::Warning, "Bind Breath"));

    ForgetStoredBindings(store);
    InputConfig reset = InputConfig::Default();
    ApplyStoredBindings(reset, StoredSettings(tmp / "settings.json"));
    EXPECT_EQ(reset, InputConfig::Default());
}

TEST(Bindings, AnOlderSettingsFileGivesTheNewerControlsTheirDefaults) {
    // Written before the pad's triggers and the dragon's attacks had keys: Attack moved to H, the gun to
    // the pad's guide button, Stomp to V.
    test::TempFolder tmp;
    {
        StoredSettings old(tmp / "settings.json");
        old.SetInt("Bind Attack Key", static_cast<int>(KeyCode::H));
        old.SetInt("Bind Gun Pad", static_cast<int>(Key("gamepad guide")));
        old.SetInt("Bind Stomp Key", static_cast<int>(KeyCode::V));
    }
    InputConfig config = InputConfig::Default();
    LogCapture log;
    ApplyStoredBindings(config, StoredSettings(tmp / "settings.json"));
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "Settings"));
    struct Bound {
        const char* action;
        BindingSlot slot;
        const char* key;
    };
    const auto K = BindingSlot::Keyboard, P = BindingSlot::Gamepad;
    const Bound bound[] = {
        {"Attack", K, "h"},   {"Gun", P, "gamepad guide"},
        {"Stomp", K, "v"},    {"Stomp", P, "gamepad right trigger"},
        {"Dragon", K, "t"},   {"Dragon", P, "gamepad left trigger"},
        {"Breath", K, "f"},   {"Breath", P, "gamepad x"},
        {"FireBall", K, "g"}, {"FireBall", P, "gamepad y"},
    };
    for (const Bound& b : bound) EXPECT_EQ(BoundKey(config, Action(b.action), b.slot), Key(b.key)) << b.action;
}

}  // namespace
}  // namespace mm
