/*
 * Keeps a list of replacement clips keyed by placeholder name and answers which clip to play in
 * place of another. Both loading and code changes go through SetClip, which keeps names unique and
 * never stores a null clip. The lookups rely on that: they scan the list and can stop at the first
 * match.
 */
#include "platform/animation/AnimatorOverrideController.h"

#include <algorithm>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/ContentRead.h"
#include "platform/core/Content.h"

namespace mm {

void AnimatorOverrideController::SetClip(const std::string& placeholderName, std::shared_ptr<AnimationClip> clip) {
    // Counts before anything is looked up, so even removing a name that was not there makes the
    // state machines read their clips again.
    ++version_;
    auto it = std::find_if(clips_.begin(), clips_.end(), [&](auto& e) { return e.first == placeholderName; });
    if (!clip) {
        if (it != clips_.end()) clips_.erase(it);
        return;
    }
    if (it != clips_.end())
        it->second = std::move(clip);
    else
        clips_.emplace_back(placeholderName, std::move(clip));
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::GetClip(std::string_view placeholderName) const {
    for (auto& [name, clip] : clips_)
        if (name == placeholderName) return clip;
    return nullptr;
}

// Matches by the clip's own name, not by its path or the state's name. Two placeholder clips that
// share a name therefore get the same replacement.
std::shared_ptr<AnimationClip> AnimatorOverrideController::Resolve(
    const std::shared_ptr<AnimationClip>& placeholder) const {
    if (!placeholder) return nullptr;
    for (auto& [name, clip] : clips_)
        if (name == placeholder->name) return clip;
    return placeholder;
}

std::shared_ptr<AnimatorOverrideController> AnimatorOverrideController::LoadAsset(const std::string& path) {
    const Json& j = ContentJson(path);
    const ReadContext ctx = FileContext(path);
    ExpectObject(j, ctx, "a clip-override table", {"controller", "clips"});
    auto table = std::make_shared<AnimatorOverrideController>();
    ReadOptional(j, ctx, "controller", table->runtimeAnimatorController);
    if (auto it = j.find("clips"); it != j.end()) {
        const ReadContext at = ctx.Child("clips");
        if (!it->is_object())
            at.Fail("expected an object of placeholder clip name: clip path, found " + mm::detail::JsonTypeName(*it));
        for (auto& [name, value] : it->items()) {
            if (name.empty()) at.Fail("a placeholder clip name must not be empty");
            std::shared_ptr<AnimationClip> clip;
            FieldCodec<std::shared_ptr<AnimationClip>>::Read(clip, value, at.Child(name));
            // A value that reads as null adds no entry, so Resolve goes on returning the
            // placeholder for that name.
            table->SetClip(name, std::move(clip));
        }
    }
    return table;
}

}  // namespace mm
