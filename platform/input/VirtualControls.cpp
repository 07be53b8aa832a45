/*
 * Stores what code feeds to named axes and buttons and turns it into values that stay steady for a
 * frame. Setters and releases touch the raw side, Sample copies it to the side the queries read,
 * so a change made after Sample shows up at the next one. Entries are created on first feeding and
 * stay in the maps after release.
 */
#include "platform/input/VirtualControls.h"

#include <cmath>

namespace mm {

void VirtualControls::SetAxis(std::string_view name, float value) {
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), AxisRec{}).first;
    // NaN and infinity become 0, yet the axis still counts as set, so HasAxis turns true at the
    // next Sample.
    it->second.raw = std::isfinite(value) ? value : 0.0f;
    it->second.rawSet = true;
}

void VirtualControls::ReleaseAxis(std::string_view name) {
    auto it = axes_.find(name);
    if (it != axes_.end()) it->second.rawSet = false;
}

void VirtualControls::SetButton(std::string_view name, bool held) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) it = buttons_.emplace(std::string(name), HeldControl{}).first;
    it->second.Set(held);
}

void VirtualControls::ReleaseAll() {
    for (auto& [name, axis] : axes_) axis.rawSet = false;
    // A press not yet sampled survives this: its tap flag stays, so the button still reads as held
    // for one frame.
    for (auto& [name, button] : buttons_) button.Set(false);
}

void VirtualControls::Sample() {
    for (auto& [name, axis] : axes_) {
        axis.set = axis.rawSet;
        axis.value = axis.rawSet ? axis.raw : 0.0f;
    }
    for (auto& [name, button] : buttons_) button.Sample();
}

bool VirtualControls::HasAxis(std::string_view name) const {
    auto it = axes_.find(name);
    return it != axes_.end() && it->second.set;
}

float VirtualControls::Axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second.value;
}

bool VirtualControls::HasButton(std::string_view name) const {
    return FindButton(name) != nullptr;
}

const HeldControl* VirtualControls::FindButton(std::string_view name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : &it->second;
}

bool VirtualControls::Held(std::string_view name) const {
    const HeldControl* b = FindButton(name);
    return b && b->held();
}

bool VirtualControls::Down(std::string_view name) const {
    const HeldControl* b = FindButton(name);
    return b && b->down();
}

bool VirtualControls::Up(std::string_view name) const {
    const HeldControl* b = FindButton(name);
    return b && b->up();
}

}  // namespace mm
