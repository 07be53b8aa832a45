#pragma once
// AnimatorOverrideController: a clip-override table. It replaces, for the state machine that plays it, the
// clip of every state whose (placeholder) clip has a given name. JSON under content:
//
//   { "controller": "animation/Robot.controller.json",
//     "clips": { "Melee1": "animation/clips/Punch.json", "Special3": null } }
//
// "controller" is optional when the state machine names its controller itself. Changes made in code
// (table["Melee1"] = clip) reach every state machine that plays the table from its next frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mm {

class AnimationClip;
class AnimatorController;

/// Placeholder clip name -> replacement clip.
class AnimatorOverrideController {
public:
    /// Loads a table under content; ContentError naming the file and JSON path on any fault.
    static std::shared_ptr<AnimatorOverrideController> LoadAsset(const std::string& path);

    AnimatorOverrideController() = default;
    explicit AnimatorOverrideController(std::shared_ptr<AnimatorController> controller)
        : runtimeAnimatorController(std::move(controller)) {}

    /// The controller whose clips are replaced (may be empty: the state machine's own is used).
    std::shared_ptr<AnimatorController> runtimeAnimatorController;

    /// Plays `clip` wherever a state's clip is named `placeholderName`; null removes the override.
    void SetClip(const std::string& placeholderName, std::shared_ptr<AnimationClip> clip);
    /// The replacement for that placeholder name, or null.
    std::shared_ptr<AnimationClip> GetClip(std::string_view placeholderName) const;
    /// The clip to play in place of `placeholder` (the placeholder itself when not overridden).
    std::shared_ptr<AnimationClip> Resolve(const std::shared_ptr<AnimationClip>& placeholder) const;
    /// Number of overrides set.
    int overridesCount() const { return static_cast<int>(clips_.size()); }
    /// Bumped on every change; state machines re-read their clips when it moves.
    uint64_t version() const { return version_; }

    /// table["Melee1"] = clip, or read table["Melee1"].
    class Slot {
    public:
        Slot& operator=(std::shared_ptr<AnimationClip> clip) {
            table_.SetClip(name_, std::move(clip));
            return *this;
        }
        operator std::shared_ptr<AnimationClip>() const { return table_.GetClip(name_); }

    private:
        friend class AnimatorOverrideController;
        Slot(AnimatorOverrideController& table, std::string name) : table_(table), name_(std::move(name)) {}
        AnimatorOverrideController& table_;
        std::string name_;
    };
    Slot operator[](const std::string& placeholderName) { return Slot(*this, placeholderName); }

private:
    std::vector<std::pair<std::string, std::shared_ptr<AnimationClip>>> clips_;
    uint64_t version_ = 0;
};

}  // namespace mm
