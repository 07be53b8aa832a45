/*
 * Collects key, mouse, gamepad and script input as it is fed, then turns it into one fixed state
 * per frame. Feeding calls store raw values and hand events to the recorder; Apply sends such
 * events back through the same calls. Sample resolves keys through the key map first, then eases
 * axes and derives button edges from those keys, so its steps depend on their order. A directly
 * held axis takes precedence over keys and devices when read.
 */
#include "platform/input/InputState.h"

#include <cmath>

#include "platform/core/Log.h"

namespace mm {

InputState::InputState(InputConfig config) {
    Configure(std::move(config));
}

void InputState::Configure(InputConfig config) {
    config_ = std::move(config);
    // The constructor's call makes this 1, so a higher count tells InputSubsystem that code
    // configured the state itself.
    ++configureCount_;
    eased_.clear();
    // Filled at once, so an axis read before the first Sample gives 0 without a warning. GetAxis
    // relies on these names also being in config_.axes.
    for (auto& [name, axis] : config_.axes) eased_[name] = EasedAxis{};
    keyMap_.clear();
    for (auto& [target, sources] : config_.keyMap) {
        std::optional<KeyCode> key = KeyFromName(target);
        if (!key) continue;
        std::vector<KeyCode> from;
        for (const std::string& name : sources)
            if (std::optional<KeyCode> k = KeyFromName(name)) from.push_back(*k);
        keyMap_.emplace_back(*key, std::move(from));
    }
}

void InputState::SetGamepadAxis(GamepadAxis axis, float value) {
    const int i = static_cast<int>(axis);
    if (i < 0 || i >= static_cast<int>(GamepadAxis::Count)) return;
    // A NaN or infinite reading counts as rest, and 1.4 becomes 1. The cleaned value is also the
    // one recorded, so a replay stores the same number.
    pad_[i] = std::isfinite(value) ? Mathf::Clamp(value, -1.0f, 1.0f) : 0.0f;
    if (recorder_) recorder_({.kind = InputEvent::Kind::Pad, .code = i, .x = pad_[i]});
    // A trigger is a button too: pulled past half its travel it holds, and it lets go only below a
    // quarter, so a finger resting near the middle does not press it over and over. The key follows
    // from the axis, so a recording of the axis alone plays the presses again.
    if (axis != GamepadAxis::LeftTrigger && axis != GamepadAxis::RightTrigger) return;
    const size_t t = axis == GamepadAxis::LeftTrigger ? 0 : 1;
    // Between the two thresholds neither line acts and the state stays: 0.6 holds the key, 0.3
    // then keeps it held, 0.2 releases it.
    if (pad_[i] >= kTriggerPress) triggerHeld_[t] = true;
    if (pad_[i] < kTriggerRelease) triggerHeld_[t] = false;
    const KeyCode key = t == 0 ? KeyCode::GamepadLeftTrigger : KeyCode::GamepadRightTrigger;
    // Set directly, since SetKey would record a Key event beside the Pad event.
    keys_[static_cast<size_t>(key)].Set(triggerHeld_[t]);
}

void InputState::SetAxis(std::string_view name, float value) {
    direct_.SetAxis(name, value);
    if (recorder_) recorder_({.kind = InputEvent::Kind::Axis, .x = value, .name = std::string(name)});
}

void InputState::ReleaseAxis(std::string_view name) {
    direct_.ReleaseAxis(name);
    if (recorder_) recorder_({.kind = InputEvent::Kind::ReleaseAxis, .name = std::string(name)});
}

void InputState::SetButton(std::string_view name, bool held) {
    direct_.SetButton(name, held);
    if (recorder_) recorder_({.kind = InputEvent::Kind::Button, .held = held, .name = std::string(name)});
}

void InputState::SetMousePosition(Vector2 position) {
    rawMouse_ = position;
    if (recorder_) recorder_({.kind = InputEvent::Kind::MousePos, .x = position.x, .y = position.y});
}

void InputState::AddMouseMotion(Vector2 delta) {
    rawMouseDelta_ += delta;
    if (recorder_) recorder_({.kind = InputEvent::Kind::Motion, .x = delta.x, .y = delta.y});
}

void InputState::AddMouseWheel(float steps) {
    rawWheel_ += steps;
    if (recorder_) recorder_({.kind = InputEvent::Kind::Wheel, .x = steps});
}

// Range checks in the feeding calls cover the recorded codes too. A recorder that is set during a
// replay receives the events again.
void InputState::Apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Key:
            SetKey(static_cast<KeyCode>(e.code), e.held);
            break;
        case InputEvent::Kind::MousePos:
            SetMousePosition({e.x, e.y});
            break;
        case InputEvent::Kind::Motion:
            AddMouseMotion({e.x, e.y});
            break;
        case InputEvent::Kind::Wheel:
            AddMouseWheel(e.x);
            break;
        case InputEvent::Kind::Pad:
            SetGamepadAxis(static_cast<GamepadAxis>(e.code), e.x);
            break;
        case InputEvent::Kind::ReleaseAll:
            ReleaseAll();
            break;
        case InputEvent::Kind::Axis:
            SetAxis(e.name, e.x);
            break;
        case InputEvent::Kind::ReleaseAxis:
            ReleaseAxis(e.name);
            break;
        case InputEvent::Kind::Button:
            SetButton(e.name, e.held);
            break;
    }
}

// Reads the value as last fed, not one fixed by Sample, so it can change within a frame.
float InputState::gamepadAxis(GamepadAxis axis) const {
    const int i = static_cast<int>(axis);
    return i >= 0 && i < static_cast<int>(GamepadAxis::Count) ? pad_[i] : 0.0f;
}

bool InputState::SetKey(std::string_view name, bool held) {
    std::optional<KeyCode> key = KeyFromName(name);
    if (!key || *key == KeyCode::None) return false;
    SetKey(*key, held);
    return true;
}

void InputState::SetKey(KeyCode key, bool held) {
    const int k = static_cast<int>(key);
    // Slot 0 is refused here and skipped in SampleKeys, so it stays released and Key can return it
    // for codes out of range.
    if (k <= 0 || k >= static_cast<int>(KeyCode::Count)) return;
    keys_[k].Set(held);
    if (recorder_) recorder_({.kind = InputEvent::Kind::Key, .code = k, .held = held});
}

void InputState::SetMouse(Vector2 position, int buttons) {
    SetMousePosition(position);
    // Needs the three mouse key codes to be consecutive. A value of 5 (binary 101) holds left and
    // middle and releases right.
    for (int i = 0; i < 3; ++i) SetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + i), (buttons >> i) & 1);
}

// Eased axes are not zeroed here; they fall back by gravity in the following Samples. Mouse
// movement not yet sampled is kept.
void InputState::ReleaseAll() {
    for (auto& k : keys_) k.Set(false);
    pad_.fill(0);
    // Without this, a trigger next reported at 0.3 would still count as held and press its key
    // again.
    triggerHeld_.fill(false);
    direct_.ReleaseAll();
    if (recorder_) recorder_({.kind = InputEvent::Kind::ReleaseAll});
}

const InputState::ButtonEdges& InputState::Key(KeyCode key) const {
    const int k = static_cast<int>(key);
    return effective_[k > 0 && k < static_cast<int>(KeyCode::Count) ? k : 0];
}

// Reads effective_, so keys held through the key map count, and SampleKeys must have run for this
// frame. Unknown names count as released; an empty list gives false.
bool InputState::AnyHeld(const std::vector<std::string>& keys) const {
    for (const std::string& name : keys)
        if (std::optional<KeyCode> k = KeyFromName(name); k && Key(*k).held) return true;
    return false;
}

// Every key's state this frame: its own, or held through the key map (the gamepad's back button
// holds escape).
void InputState::SampleKeys() {
    for (auto& k : keys_) k.Sample();
    std::array<bool, static_cast<size_t>(KeyCode::Count)> now{};
    for (size_t i = 1; i < now.size(); ++i) now[i] = keys_[i].held();
    // Sources are read from keys_, not from now, so mappings do not chain: if one key holds a
    // second and the second holds a third, pressing the first leaves the third alone.
    for (auto& [target, sources] : keyMap_)
        for (KeyCode from : sources)
            now[static_cast<size_t>(target)] =
                now[static_cast<size_t>(target)] || keys_[static_cast<size_t>(from)].held();
    for (size_t i = 1; i < now.size(); ++i) {
        ButtonEdges& e = effective_[i];
        // Both edges compare with last frame's held, so held is written last. Letting go of escape
        // while a mapped gamepad button still holds it gives no up edge.
        e.down = now[i] && !e.held;
        e.up = !now[i] && e.held;
        e.held = now[i];
    }
}

// The stick's or the mouse's contribution: the stick past its dead zone, rescaled to 0..1; the mouse's
// movement this frame times the sensitivity. Only while a hold key is held, when the axis names some.
float InputState::DeviceValue(const AxisConfig& axis) const {
    // The empty test is needed because AnyHeld is false for an empty list, which would silence
    // axes without hold keys.
    if (!axis.hold.empty() && !AnyHeld(axis.hold)) return 0;
    float pad = 0;
    if (GamepadAxis p = axis.pad(); p != GamepadAxis::Count) {
        const float v = pad_[static_cast<size_t>(p)];
        const float dead = axis.gamepadDead;
        // With a dead zone of 0.2, a reading of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. A dead zone of
        // 1 never divides by zero, since pad_ stays within -1..1.
        if (Mathf::Abs(v) > dead) pad = (v > 0 ? 1.0f : -1.0f) * (Mathf::Abs(v) - dead) / (1 - dead);
        if (axis.gamepadInvert) pad = -pad;
    }
    float mouse = 0;
    switch (axis.mouse()) {
        case MouseAxis::X:
            mouse = mouseDelta_.x * axis.sensitivity;
            break;
        case MouseAxis::Y:
            mouse = mouseDelta_.y * axis.sensitivity;
            break;
        case MouseAxis::Wheel:
            mouse = wheel_ * axis.sensitivity;
            break;
        case MouseAxis::None:
            break;
    }
    if (axis.invert) mouse = -mouse;
    // The mouse value is not clamped: 30 pixels at sensitivity 0.1 give 3. On a tie the gamepad
    // wins.
    return Mathf::Abs(mouse) > Mathf::Abs(pad) ? mouse : pad;
}

void InputState::Sample(float dt) {
    SampleKeys();
    direct_.Sample();
    mouse_ = rawMouse_;
    mouseDelta_ = rawMouseDelta_;
    wheel_ = rawWheel_;
    // Movement and wheel steps add up between Samples and are cleared once taken, so they count in
    // one frame only. The position stays until it is fed again.
    rawMouseDelta_ = {};
    rawWheel_ = 0;

    // Keys ease an axis towards their direction at `sensitivity` and back to rest at `gravity` per second.
    for (auto& [name, axis] : config_.axes) {
        EasedAxis& e = eased_[name];
        // Opposite keys held together cancel to 0, and the axis falls back by gravity.
        int raw = (AnyHeld(axis.positive) ? 1 : 0) - (AnyHeld(axis.negative) ? 1 : 0);
        if (axis.invert) raw = -raw;
        e.raw = raw;
        if (raw != 0) {
            // At sensitivity 3 and dt 0.1, an axis at 0.6 pushed the other way drops to 0 and
            // reaches -0.3 in the same frame; without snap it would reach 0.3.
            if (axis.snap && e.value != 0 && (e.value > 0) != (raw > 0)) e.value = 0;
            e.value = Mathf::MoveTowards(e.value, static_cast<float>(raw), axis.sensitivity * dt);
        } else {
            e.value = Mathf::MoveTowards(e.value, 0.0f, axis.gravity * dt);
        }
        e.device = DeviceValue(axis);
    }

    // A button is held while any of its keys is, or while code holds it directly. The map of this frame's
    // states keeps its entries from frame to frame, so a steady frame allocates nothing.
    for (auto& [name, now] : held_) now = false;
    for (auto& [name, keys] : config_.buttons) {
        auto it = held_.find(name);
        if (it == held_.end()) it = held_.emplace(name, false).first;
        it->second = AnyHeld(keys);
    }
    for (auto& [name, control] : direct_.buttons()) {
        auto it = held_.find(name);
        if (it == held_.end()) it = held_.emplace(name, false).first;
        it->second = it->second || control.held();
    }
    for (auto& [name, now] : held_) {
        auto it = buttons_.find(name);
        if (it == buttons_.end()) it = buttons_.emplace(name, ButtonEdges{}).first;
        ButtonEdges& b = it->second;
        // A new entry starts as not held, so a button's first press still gives a down edge.
        b.down = now && !b.held;
        b.up = !now && b.held;
        b.held = now;
    }
}

void InputState::WarnUnknown(std::string_view kind, std::string_view name) const {
    std::string key = std::string(kind) + ":" + std::string(name);
    // The kind is part of the key, so an axis and a button of the same name each get their own
    // warning.
    if (!warned_.insert(std::move(key)).second) return;
    LogWarning("Input " + std::string(kind) + " \"" + std::string(name) +
               "\" is not set up (add it to config/input.json)");
}

bool InputState::HasAxis(std::string_view name) const {
    return eased_.contains(name) || direct_.KnowsAxis(name);
}

bool InputState::HasButton(std::string_view name) const {
    return config_.buttons.contains(std::string(name)) || direct_.HasButton(name);
}

float InputState::GetAxis(std::string_view name) const {
    if (direct_.HasAxis(name)) return direct_.Axis(name);
    auto it = eased_.find(name);
    if (it == eased_.end()) {
        if (!HasAxis(name)) WarnUnknown("axis", name);
        return 0;
    }
    const float dead = config_.axes.at(it->first).dead;
    const float keys = Mathf::Abs(it->second.value) < dead ? 0.0f : it->second.value;
    // The dead zone filters only the key value; the device value has been through its own in
    // DeviceValue.
    return Mathf::Abs(it->second.device) > Mathf::Abs(keys) ? it->second.device : keys;
}

float InputState::GetAxisRaw(std::string_view name) const {
    if (direct_.HasAxis(name)) return direct_.Axis(name);
    auto it = eased_.find(name);
    if (it == eased_.end()) {
        if (!HasAxis(name)) WarnUnknown("axis", name);
        return 0;
    }
    // Held keys win here even over a larger device value, which is otherwise returned unrounded.
    return it->second.raw != 0 ? static_cast<float>(it->second.raw) : it->second.device;
}

const InputState::ButtonEdges* InputState::FindButton(std::string_view name) const {
    auto it = buttons_.find(name);
    if (it != buttons_.end()) return &it->second;
    // A configured button has no entry before the first Sample; it then reads as false without a
    // warning.
    if (!HasButton(name)) WarnUnknown("button", name);
    return nullptr;
}

bool InputState::GetButton(std::string_view name) const {
    const ButtonEdges* b = FindButton(name);
    return b && b->held;
}

bool InputState::GetButtonDown(std::string_view name) const {
    const ButtonEdges* b = FindButton(name);
    return b && b->down;
}

bool InputState::GetButtonUp(std::string_view name) const {
    const ButtonEdges* b = FindButton(name);
    return b && b->up;
}

bool InputState::anyKey() const {
    for (const auto& k : effective_)
        if (k.held) return true;
    return false;
}

bool InputState::anyKeyDown() const {
    for (const auto& k : effective_)
        if (k.down) return true;
    return false;
}

}  // namespace mm
