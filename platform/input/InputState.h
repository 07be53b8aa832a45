#pragma once
// The keyboard, mouse and gamepad layer's state: keys (gamepad buttons are keys too), mouse, gamepad
// sticks, virtual axes eased from keys or following a stick or the mouse, buttons mapped to keys, and
// axes and buttons that code holds directly. Feeding may happen at any time (devices, the
// headless script); Sample, once per frame, fixes what the frame reads, so every Down and Up is true in
// exactly one frame.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/input/InputConfig.h"
#include "platform/input/KeyCode.h"
#include "platform/input/VirtualControls.h"

namespace mm {

/// One feeding call as a recording keeps it, to be fed again by InputState::Apply.
struct InputEvent {
    enum class Kind : uint8_t {
        Key,          ///< code: key, held
        MousePos,     ///< x, y: pointer position
        Motion,       ///< x, y: mouse movement
        Wheel,        ///< x: wheel steps
        Pad,          ///< code: gamepad axis, x: value
        ReleaseAll,   ///< everything lets go
        Axis,         ///< name, x: an axis held directly
        ReleaseAxis,  ///< name: an axis handed back to its keys
        Button,       ///< name, held: a button held directly
    };
    Kind kind = Kind::Key;
    int code = 0;
    bool held = false;
    float x = 0;
    float y = 0;
    std::string name;
    bool operator==(const InputEvent&) const = default;
};

/// Input as the game reads it in one frame.
class InputState {
public:
    explicit InputState(InputConfig config = InputConfig::Default());

    /// Replaces the axes and buttons (eased values restart at 0).
    void Configure(InputConfig config);
    const InputConfig& config() const { return config_; }
    /// How many times Configure has run (the constructor counts once).
    int configureCount() const { return configureCount_; }

    // ---- feeding (seen from the next Sample on) ----
    /// Holds an axis at a value; while set it overrides the key-derived value (a touch joystick, a script).
    void SetAxis(std::string_view name, float value);
    /// Hands an axis back to its keys.
    void ReleaseAxis(std::string_view name);
    /// Holds or lets go a virtual button directly (alongside its keys).
    void SetButton(std::string_view name, bool held);
    /// Presses or releases a key by name; false (and nothing changes) for an unknown key name.
    bool SetKey(std::string_view name, bool held);
    void SetKey(KeyCode key, bool held);
    /// The pointer position in screen pixels (origin bottom-left) and the held mouse buttons as bits
    /// (bit 0 left, 1 right, 2 middle).
    void SetMouse(Vector2 position, int buttons);
    /// The pointer position alone.
    void SetMousePosition(Vector2 position);
    /// Adds mouse movement in pixels (x right, y up) to this frame's delta.
    void AddMouseMotion(Vector2 delta);
    /// Adds wheel steps (up is positive) to this frame's wheel movement.
    void AddMouseWheel(float steps);
    /// A gamepad stick (-1..1, y down-positive as pads report it) or trigger (0..1). A trigger also holds
    /// its key (KeyCode::GamepadLeftTrigger, GamepadRightTrigger) from kTriggerPress until it falls
    /// below kTriggerRelease.
    void SetGamepadAxis(GamepadAxis axis, float value);
    /// Trigger travel (0..1) at which a trigger's key goes down, and below which it comes up again.
    static constexpr float kTriggerPress = 0.5f;
    static constexpr float kTriggerRelease = 0.25f;
    /// Lets every key, button and axis go (the window lost focus).
    void ReleaseAll();

    /// Every feeding call from now on is also handed to `recorder` (none when empty), as one event.
    void SetRecorder(std::function<void(const InputEvent&)> recorder) { recorder_ = std::move(recorder); }
    /// Feeds a recorded event again.
    void Apply(const InputEvent& event);

    /// Fixes this frame's state; dt is the frame's real seconds (axes ease by it).
    void Sample(float dt);

    // ---- reading (this frame) ----
    /// Eased value -1..1 of a configured or directly set axis; 0 (and a warning, once) for an unknown name.
    float GetAxis(std::string_view name) const;
    /// -1, 0 or 1 from the keys (a directly set axis gives its value).
    float GetAxisRaw(std::string_view name) const;
    /// A configured or directly set button: held / went down / went up in this frame.
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    /// One key: held / went down / went up in this frame.
    bool GetKey(KeyCode key) const { return Key(key).held; }
    bool GetKeyDown(KeyCode key) const { return Key(key).down; }
    bool GetKeyUp(KeyCode key) const { return Key(key).up; }
    /// Pointer position this frame (z is 0).
    Vector3 mousePosition() const { return {mouse_.x, mouse_.y, 0}; }
    /// Mouse movement in pixels this frame (x right, y up) and wheel steps.
    Vector2 mouseDelta() const { return mouseDelta_; }
    float mouseWheel() const { return wheel_; }
    /// A gamepad axis as last reported (0 without a pad).
    float gamepadAxis(GamepadAxis axis) const;
    /// Any key or mouse button held / went down in this frame.
    bool anyKey() const;
    bool anyKeyDown() const;

    /// Axis or button known (configured or set directly); reading these never warns.
    bool HasAxis(std::string_view name) const;
    bool HasButton(std::string_view name) const;

private:
    struct EasedAxis {
        float value = 0;   // eased from the keys
        int raw = 0;       // -1, 0, 1 from the keys
        float device = 0;  // the stick's or the mouse's value this frame
    };
    struct ButtonEdges {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    const ButtonEdges& Key(KeyCode key) const;
    bool AnyHeld(const std::vector<std::string>& keys) const;
    void SampleKeys();
    float DeviceValue(const AxisConfig& axis) const;
    void WarnUnknown(std::string_view kind, std::string_view name) const;
    const ButtonEdges* FindButton(std::string_view name) const;

    InputConfig config_;
    std::array<HeldControl, static_cast<size_t>(KeyCode::Count)> keys_{};       // as fed
    std::array<ButtonEdges, static_cast<size_t>(KeyCode::Count)> effective_{};  // with keyMap applied
    std::vector<std::pair<KeyCode, std::vector<KeyCode>>> keyMap_;
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> pad_{};
    std::array<bool, 2> triggerHeld_{};  // left, right: held as buttons
    VirtualControls direct_;
    std::map<std::string, EasedAxis, std::less<>> eased_;
    std::map<std::string, ButtonEdges, std::less<>> buttons_;
    std::map<std::string, bool, std::less<>> held_;  // this frame's button states, kept between frames
    Vector2 rawMouse_;
    Vector2 mouse_;
    Vector2 rawMouseDelta_;
    Vector2 mouseDelta_;
    float rawWheel_ = 0;
    float wheel_ = 0;
    mutable std::set<std::string, std::less<>> warned_;
    int configureCount_ = 0;
    std::function<void(const InputEvent&)> recorder_;
};

}  // namespace mm
