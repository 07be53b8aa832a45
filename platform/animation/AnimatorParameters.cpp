// The animator's parameters: set and read by name and type, each fault warned about once.
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationSubsystem.h"
#include "platform/animation/AnimatorOverrideController.h"
#include "platform/core/ContentRead.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace mm {
namespace {

using PType = AnimatorControllerParameterType;

const char* TypeWord(PType t) {
    switch (t) {
        case PType::Float:
            return "float";
        case PType::Int:
            return "int";
        case PType::Bool:
            return "bool";
        case PType::Trigger:
            return "trigger";
    }
    // Reached only by a value that none of the cases names.
    return "?";
}

}  // namespace

// Only the key decides whether a text is logged again. A parameter's faults share its name as the
// key, so after a warning about a wrong type, asking for it as yet another type stays silent.
void Animator::Warn(std::string_view key, const std::string& text) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.emplace_back(key);
    LogWarning(text);
}

// The setters' way in: it binds first, then shares the lookup of the const overload. The const
// getters do not bind and work with what active_ holds at that moment. Casting const away is sound
// because this object is not const here.
Animator::ParamValue* Animator::Param(std::string_view name, PType type, bool allowTrigger) {
    EnsureBound();
    return const_cast<ParamValue*>(
        static_cast<const Animator*>(this)->Param(name, allowTrigger ? PType::Trigger : type));
}

const Animator::ParamValue* Animator::Param(std::string_view name, PType type) const {
    if (!active_) {
        Warn("no-controller", DebugName() + ": the animator has no controller");
        return nullptr;
    }
    const int i = active_->FindParameter(name);
    if (i < 0) {
        Warn(name, DebugName() + ": the animator has no parameter \"" + std::string(name) + "\"");
        return nullptr;
    }
    const PType actual = active_->parameters[i].type;
    // Bool and Trigger both live in the flag b, so either may be used through the other's methods.
    // SetTrigger on a Bool stays set until code clears it, since TakeTransition resets only
    // parameters declared as triggers.
    const bool flagPair =
        (type == PType::Trigger && actual == PType::Bool) || (type == PType::Bool && actual == PType::Trigger);
    if (actual != type && !flagPair) {
        Warn(name, DebugName() + ": the parameter \"" + std::string(name) + "\" is a " + TypeWord(actual) + ", not a " +
                       TypeWord(type));
        return nullptr;
    }
    // Values sit at the same index as their definitions in the controller.
    return &params_[i];
}

void Animator::SetFloat(std::string_view name, float value) {
    if (ParamValue* p = Param(name, PType::Float)) {
        p->f = value;
        // A direct set drops the speed left by damped calls, so the next damped call starts from
        // rest.
        p->velocity = 0;
    }
}

// Moves the value only part of the way, so it has to be called every frame until it arrives. The
// speed is kept with the parameter between calls, which lets several parameters be damped
// independently.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (ParamValue* p = Param(name, PType::Float))
        p->f = Mathf::SmoothDamp(p->f, value, p->velocity, dampTime, deltaTime);
}

float Animator::GetFloat(std::string_view name) const {
    // An unknown name, a wrong type or a missing controller reads as 0 after the warning; the
    // other getters likewise give false or 0.
    const ParamValue* p = Param(name, PType::Float);
    return p ? p->f : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (ParamValue* p = Param(name, PType::Bool)) p->b = value;
}

bool Animator::GetBool(std::string_view name) const {
    const ParamValue* p = Param(name, PType::Bool);
    return p && p->b;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (ParamValue* p = Param(name, PType::Int)) p->i = value;
}

int Animator::GetInteger(std::string_view name) const {
    const ParamValue* p = Param(name, PType::Int);
    return p ? p->i : 0;
}

void Animator::SetTrigger(const std::string& name) {
    if (ParamValue* p = Param(name, PType::Trigger, true)) p->b = true;
}

void Animator::ResetTrigger(const std::string& name) {
    if (ParamValue* p = Param(name, PType::Trigger, true)) p->b = false;
}

}  // namespace mm
