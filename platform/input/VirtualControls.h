#pragma once
// Named buttons and axes that code holds (scripts, on-screen controls). Feeding may happen at any time;
// Sample, once per frame, fixes what the frame reads and which buttons went down or up in it.
#include <map>
#include <string>
#include <string_view>

namespace mm {

/// One button: fed at any time, read per frame. A press and release between two samples still shows as
/// held (and down) for one frame, then up, so a quick tap is never lost.
class HeldControl {
public:
    /// Presses or releases it.
    void Set(bool on) {
        if (on && !raw_) tapped_ = true;
        raw_ = on;
    }
    /// Fixes this frame's state and edges.
    void Sample() {
        const bool now = raw_ || tapped_;
        down_ = now && !held_;
        up_ = !now && held_;
        held_ = now;
        tapped_ = false;
    }
    /// Held in this frame.
    bool held() const { return held_; }
    /// Went down in this frame.
    bool down() const { return down_; }
    /// Went up in this frame.
    bool up() const { return up_; }

private:
    bool raw_ = false;
    bool tapped_ = false;
    bool held_ = false;
    bool down_ = false;
    bool up_ = false;
};

/// A set of named buttons and axes held by code.
class VirtualControls {
public:
    /// Holds an axis at a value (typically -1..1) until changed or released.
    void SetAxis(std::string_view name, float value);
    /// Lets an axis go: it reads as not set (0) from the next frame.
    void ReleaseAxis(std::string_view name);
    /// Presses or releases a button.
    void SetButton(std::string_view name, bool held);
    /// Lets every button and axis go.
    void ReleaseAll();
    /// Fixes this frame's values and button edges.
    void Sample();

    /// True while the axis is set (as of this frame).
    bool HasAxis(std::string_view name) const;
    /// True when the axis has ever been set (released or not).
    bool KnowsAxis(std::string_view name) const { return axes_.find(name) != axes_.end(); }
    /// The axis value this frame; 0 when not set.
    float Axis(std::string_view name) const;
    /// True when the button has ever been fed.
    bool HasButton(std::string_view name) const;
    /// Held, went down, went up in this frame.
    bool Held(std::string_view name) const;
    bool Down(std::string_view name) const;
    bool Up(std::string_view name) const;
    /// Every button name fed so far.
    const std::map<std::string, HeldControl, std::less<>>& buttons() const { return buttons_; }

private:
    struct AxisRec {
        float raw = 0;
        bool rawSet = false;
        float value = 0;
        bool set = false;
    };
    const HeldControl* FindButton(std::string_view name) const;
    std::map<std::string, AxisRec, std::less<>> axes_;
    std::map<std::string, HeldControl, std::less<>> buttons_;
};

}  // namespace mm
