#include "platform/input/InputState.h"

#include "platform/core/Log.h"

namespace mm {

InputState::InputState(InputConfig config) { Configure(std::move(config)); }

void InputState::Configure(InputConfig config) {
    config_ = std::move(config);
    eased_.clear();
    for (auto& [name, axis] : config_.axes) eased_[name] = EasedAxis{};
}

bool InputState::SetKey(std::string_view name, bool held) {
    std::optional<KeyCode> key = KeyFromName(name);
    if (!key || *key == KeyCode::None) return false;
    SetKey(*key, held);
    return true;
}

void InputState::SetKey(KeyCode key, bool held) {
    const int k = static_cast<int>(key);
    if (k <= 0 || k >= static_cast<int>(KeyCode::Count)) return;
    keys_[k].Set(held);
}

void InputState::SetMouse(Vector2 position, int buttons) {
    rawMouse_ = position;
    for (int i = 0; i < 3; ++i) SetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + i), (buttons >> i) & 1);
}

void InputState::ReleaseAll() {
    for (auto& k : keys_) k.Set(false);
    direct_.ReleaseAll();
}

const HeldControl& InputState::Key(KeyCode key) const {
    const int k = static_cast<int>(key);
    return keys_[k > 0 && k < static_cast<int>(KeyCode::Count) ? k : 0];
}

bool InputState::AnyHeld(const std::vector<std::string>& keys) const {
    for (const std::string& name : keys)
        if (std::optional<KeyCode> k = KeyFromName(name); k && Key(*k).held()) return true;
    return false;
}

void InputState::Sample(float dt) {
    for (auto& k : keys_) k.Sample();
    direct_.Sample();
    mouse_ = rawMouse_;

    // Keys ease an axis towards their direction at `sensitivity` and back to rest at `gravity` per second.
    for (auto& [name, axis] : config_.axes) {
        EasedAxis& e = eased_[name];
        int raw = (AnyHeld(axis.positive) ? 1 : 0) - (AnyHeld(axis.negative) ? 1 : 0);
        if (axis.invert) raw = -raw;
        e.raw = raw;
        if (raw != 0) {
            if (axis.snap && e.value != 0 && (e.value > 0) != (raw > 0)) e.value = 0;
            e.value = Mathf::MoveTowards(e.value, static_cast<float>(raw), axis.sensitivity * dt);
        } else {
            e.value = Mathf::MoveTowards(e.value, 0.0f, axis.gravity * dt);
        }
    }

    // A button is held while any of its keys is, or while code holds it directly.
    std::map<std::string, bool, std::less<>> held;
    for (auto& [name, keys] : config_.buttons) held[name] = AnyHeld(keys);
    for (auto& [name, control] : direct_.buttons()) held[name] = held[name] || control.held();
    for (auto& [name, now] : held) {
        ButtonEdges& b = buttons_[name];
        b.down = now && !b.held;
        b.up = !now && b.held;
        b.held = now;
    }
}

void InputState::WarnUnknown(std::string_view kind, std::string_view name) const {
    std::string key = std::string(kind) + ":" + std::string(name);
    if (!warned_.insert(std::move(key)).second) return;
    LogWarning("Input " + std::string(kind) + " \"" + std::string(name) + "\" is not set up (add it to config/input.json)");
}

bool InputState::HasAxis(std::string_view name) const { return eased_.contains(name) || direct_.KnowsAxis(name); }

bool InputState::HasButton(std::string_view name) const { return config_.buttons.contains(std::string(name)) || direct_.HasButton(name); }

float InputState::GetAxis(std::string_view name) const {
    if (direct_.HasAxis(name)) return direct_.Axis(name);
    auto it = eased_.find(name);
    if (it == eased_.end()) {
        if (!HasAxis(name)) WarnUnknown("axis", name);
        return 0;
    }
    const float dead = config_.axes.at(it->first).dead;
    return Mathf::Abs(it->second.value) < dead ? 0.0f : it->second.value;
}

float InputState::GetAxisRaw(std::string_view name) const {
    if (direct_.HasAxis(name)) return direct_.Axis(name);
    auto it = eased_.find(name);
    if (it == eased_.end()) {
        if (!HasAxis(name)) WarnUnknown("axis", name);
        return 0;
    }
    return static_cast<float>(it->second.raw);
}

const InputState::ButtonEdges* InputState::FindButton(std::string_view name) const {
    auto it = buttons_.find(name);
    if (it != buttons_.end()) return &it->second;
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
    for (const auto& k : keys_)
        if (k.held()) return true;
    return false;
}

bool InputState::anyKeyDown() const {
    for (const auto& k : keys_)
        if (k.down()) return true;
    return false;
}

}  // namespace mm
