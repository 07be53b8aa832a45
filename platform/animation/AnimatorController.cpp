/*
 * Builds an AnimatorController from parsed JSON, checking each part as it is read and turning the
 * names used in the file into indices. FromJson drives the readers in a fixed order: parameters
 * first, because conditions and blends look them up, then the layers with their states and
 * transitions, then the limb chains. A ReadContext travels down with the JSON, gaining a key or an
 * index at each step, so an error can name the exact spot. The readers rely on Fail not returning:
 * several use a looked-up index straight after testing it for -1.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/animation/AnimationClip.h"
#include "platform/core/ContentRead.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/core/Content.h"

namespace mm {
namespace {

using PType = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// These are the spellings accepted in the file, compared exactly and with case: "float" matches,
// "Float" does not.
const std::pair<const char*, PType> kParameterTypes[] = {
    {"float", PType::Float}, {"int", PType::Int}, {"bool", PType::Bool}, {"trigger", PType::Trigger}};
const std::pair<const char*, Mode> kModes[] = {{"If", Mode::If},           {"IfNot", Mode::IfNot},
                                               {"Greater", Mode::Greater}, {"Less", Mode::Less},
                                               {"Equals", Mode::Equals},   {"NotEqual", Mode::NotEqual}};
// ReadIK walks this table and uses the enum value as the slot in ikChains, which has four entries.
// A goal added here also needs its key in ReadIK's ExpectObject list and room in that array.
const std::pair<const char*, AvatarIKGoal> kGoals[] = {{"LeftFoot", AvatarIKGoal::LeftFoot},
                                                       {"RightFoot", AvatarIKGoal::RightFoot},
                                                       {"LeftHand", AvatarIKGoal::LeftHand},
                                                       {"RightHand", AvatarIKGoal::RightHand}};

// Reads a string that must be present and not empty. It serves every such key, not just "name",
// and reports an empty value at the key itself rather than at the enclosing object.
std::string RequiredName(const Json& j, const ReadContext& ctx, const char* key = "name") {
    Require(j, ctx, key);
    std::string name;
    FieldCodec<std::string>::Read(name, j[key], ctx.Child(key));
    if (name.empty()) ctx.Child(key).Fail(std::string("the ") + key + " must not be empty");
    return name;
}

// Fills only the default that belongs to the parameter's type; the other default fields keep their
// zero or false.
AnimatorControllerParameter ReadParameter(const Json& j, const ReadContext& ctx) {
    ExpectObject(j, ctx, "a parameter", {"name", "type", "default"});
    AnimatorControllerParameter p;
    p.name = RequiredName(j, ctx);
    const std::string type = RequiredName(j, ctx, "type");
    // A separate flag is needed because p.type already starts as Float, so a misspelled type would
    // otherwise pass for a float parameter.
    bool known = false;
    for (auto& [n, t] : kParameterTypes)
        if (type == n) {
            p.type = t;
            known = true;
        }
    if (!known)
        ctx.Child("type").Fail("unknown parameter type \"" + type + "\" (expected float, int, bool or trigger)");
    // The type must be settled before this point, since it decides which codec reads the value.
    // The order of the keys in the file does not matter.
    if (auto it = j.find("default"); it != j.end()) {
        const ReadContext at = ctx.Child("default");
        switch (p.type) {
            case PType::Float:
                FieldCodec<float>::Read(p.defaultFloat, *it, at);
                break;
            case PType::Int:
                FieldCodec<int>::Read(p.defaultInt, *it, at);
                break;
            case PType::Bool:
                FieldCodec<bool>::Read(p.defaultBool, *it, at);
                break;
            case PType::Trigger:
                // The key's presence alone is refused, so even "default": false on a trigger is an
                // error.
                at.Fail("a trigger has no default (it starts unset)");
        }
    }
    return p;
}

// Resolves the parameter's name to its index, then lets that parameter's type decide which modes
// are allowed and whether a threshold is required or forbidden.
AnimatorCondition ReadCondition(const Json& j, const ReadContext& ctx, const AnimatorController& c) {
    ExpectObject(j, ctx, "a condition", {"parameter", "mode", "threshold"});
    AnimatorCondition cond;
    const std::string name = RequiredName(j, ctx, "parameter");
    cond.parameter = c.FindParameter(name);
    if (cond.parameter < 0) ctx.Child("parameter").Fail("no parameter \"" + name + "\" in this controller");
    const PType type = c.parameters[cond.parameter].type;
    const std::string mode = RequiredName(j, ctx, "mode");
    bool known = false;
    for (auto& [n, m] : kModes)
        if (mode == n) {
            cond.mode = m;
            known = true;
        }
    if (!known)
        ctx.Child("mode").Fail("unknown mode \"" + mode + "\" (expected If, IfNot, Greater, Less, Equals or NotEqual)");
    const bool flag = type == PType::Bool || type == PType::Trigger;
    // Example: a float parameter with mode "Equals" is no flag, the mode is neither Greater nor
    // Less, and the type is not Int, so it does not fit and the message offers "Greater or Less".
    // The same mode on an int parameter passes.
    const bool fits = flag ? (cond.mode == Mode::If || cond.mode == Mode::IfNot)
                           : (cond.mode == Mode::Greater || cond.mode == Mode::Less ||
                              (type == PType::Int && (cond.mode == Mode::Equals || cond.mode == Mode::NotEqual)));
    if (!fits) {
        const char* allowed =
            flag ? "If or IfNot" : (type == PType::Int ? "Greater, Less, Equals or NotEqual" : "Greater or Less");
        ctx.Child("mode").Fail("mode " + mode + " does not fit the parameter \"" + name + "\" (use " + allowed + ")");
    }
    if (flag) {
        // Tests for the key, not its value, so a threshold of 0 is refused as well.
        if (j.contains("threshold")) ctx.Child("threshold").Fail("a bool or trigger condition has no threshold");
    } else {
        Require(j, ctx, "threshold");
        // The threshold is stored as a float for int parameters too, and a float holds every whole
        // number exactly only up to 16777216.
        FieldCodec<float>::Read(cond.threshold, j["threshold"], ctx.Child("threshold"));
    }
    return cond;
}

// Looks the destination up among the layer's states, so all state names of that layer must be in
// place before the first call.
AnimatorStateTransition ReadTransition(const Json& j, const ReadContext& ctx, const AnimatorController& c,
                                       const AnimatorControllerLayer& layer) {
    ExpectObject(j, ctx, "a transition", {"to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
    AnimatorStateTransition t;
    const std::string to = RequiredName(j, ctx, "to");
    t.destination = layer.FindState(to);
    if (t.destination < 0) ctx.Child("to").Fail("no state \"" + to + "\" in the layer \"" + layer.name + "\"");
    if (auto it = j.find("conditions"); it != j.end()) {
        const ReadContext at = ctx.Child("conditions");
        ExpectArray(*it, at, "a list of conditions");
        for (size_t i = 0; i < it->size(); ++i) t.conditions.push_back(ReadCondition((*it)[i], at.Child(i), c));
    }
    if (j.contains("exitTime")) {
        t.hasExitTime = true;
        FieldCodec<float>::Read(t.exitTime, j["exitTime"], ctx.Child("exitTime"));
        // Written as a negated comparison so that a NaN is refused along with negative values; the
        // duration check below works the same way.
        if (!(t.exitTime >= 0)) ctx.Child("exitTime").Fail("the exit time must not be negative");
    }
    ReadOptional(j, ctx, "duration", t.duration);
    if (!(t.duration >= 0)) ctx.Child("duration").Fail("the blend duration must not be negative");
    ReadOptional(j, ctx, "canTransitionToSelf", t.canTransitionToSelf);
    // An empty "conditions" list counts as having none. A transition with only "to" and
    // "duration": 0.2 is refused; adding "exitTime": 0.9 makes it acceptable.
    if (!t.hasExitTime && t.conditions.empty())
        ctx.Fail("a transition needs conditions or an exit time (it would fire every frame)");
    return t;
}

// Checks only the object's shape and its type here, because the permitted fields depend on the
// hook type; that type's own reader judges the rest.
StateHookEntry ReadHook(const Json& j, const ReadContext& ctx) {
    if (!j.is_object())
        ctx.Fail("expected a hook {\"type\": ..., fields} (an object), found " + mm::detail::JsonTypeName(j));
    StateHookEntry entry;
    entry.type = RequiredName(j, ctx, "type");
    const StateHookType* type = FindStateHookType(entry.type);
    if (!type) ctx.Child("type").Fail("unknown state hook type \"" + entry.type + "\"");
    // The JSON is copied because j is const, and "type" is removed so that the hook's reader sees
    // only the hook's own fields.
    entry.fields = j;
    entry.fields.erase("type");
    entry.file = ctx.file;
    entry.jsonPath = ctx.jsonPath;
    // Read once into a scratch instance so a bad field fails here, not when a state machine is created.
    auto scratch = type->create();
    type->read(*scratch, entry.fields, ctx);
    return entry;
}

// Fills the state's blend parameter and its motions. The parameter must be a float, and the
// motions keep their file order, which the threshold check forces to be ascending.
void ReadBlend(const Json& j, const ReadContext& ctx, AnimatorState& s, const AnimatorController& c) {
    ExpectObject(j, ctx, "a blend {\"parameter\": ..., \"motions\": [...]}", {"parameter", "motions"});
    const std::string parameter = RequiredName(j, ctx, "parameter");
    s.blendParameter = c.FindParameter(parameter);
    if (s.blendParameter < 0) ctx.Child("parameter").Fail("no parameter \"" + parameter + "\"");
    if (c.parameters[s.blendParameter].type != PType::Float)
        ctx.Child("parameter").Fail("a blend follows a float parameter; \"" + parameter + "\" is not one");
    Require(j, ctx, "motions");
    const ReadContext at = ctx.Child("motions");
    ExpectArray(j["motions"], at, "a list of motions");
    if (j["motions"].empty()) at.Fail("a blend needs at least one motion");
    for (size_t i = 0; i < j["motions"].size(); ++i) {
        const Json& m = j["motions"][i];
        const ReadContext here = at.Child(i);
        ExpectObject(m, here, "a motion {\"clip\": ..., \"threshold\": ...}", {"clip", "threshold"});
        Require(m, here, "clip");
        Require(m, here, "threshold");
        BlendMotion motion;
        FieldCodec<std::shared_ptr<AnimationClip>>::Read(motion.clip, m["clip"], here.Child("clip"));
        // Covers a "clip" that is present but reads as null, which Require does not rule out. A
        // plain state may go without a clip, a motion may not.
        if (!motion.clip) here.Child("clip").Fail("a motion needs a clip");
        FieldCodec<float>::Read(motion.threshold, m["threshold"], here.Child("threshold"));
        // The rise must be strict, so no two motions share a threshold. 0, 0.5, 1 passes; 0, 0.5,
        // 0.5 fails at the motion with index 2. The first motion has nothing to be compared with.
        if (!s.motions.empty() && !(motion.threshold > s.motions.back().threshold))
            here.Child("threshold").Fail("thresholds must rise from one motion to the next");
        s.motions.push_back(std::move(motion));
    }
}

// Completes a state that ReadLayer has already named; transitions are left to the caller, which
// has the layer they need.
void ReadStateBody(const Json& j, const ReadContext& ctx, AnimatorState& s, const AnimatorController& c) {
    if (auto it = j.find("clip"); it != j.end())
        FieldCodec<std::shared_ptr<AnimationClip>>::Read(s.clip, *it, ctx.Child("clip"));
    if (auto it = j.find("blend"); it != j.end()) {
        // Tests the clip that was read, not the key, so "clip": null beside a blend is accepted.
        // With neither one the state stays empty.
        if (s.clip) ctx.Child("blend").Fail("a state has a clip or a blend, not both");
        ReadBlend(*it, ctx.Child("blend"), s, c);
    }
    ReadOptional(j, ctx, "speed", s.speed);
    if (auto it = j.find("hooks"); it != j.end()) {
        const ReadContext at = ctx.Child("hooks");
        ExpectArray(*it, at, "a list of hooks");
        for (size_t i = 0; i < it->size(); ++i) s.hooks.push_back(ReadHook((*it)[i], at.Child(i)));
    }
}

// Reads the states in two passes, names and then contents, and resolves "anyState" and
// "defaultState" last, when every name can be found.
AnimatorControllerLayer ReadLayer(const Json& j, const ReadContext& ctx, const AnimatorController& c) {
    ExpectObject(j, ctx, "a layer", {"name", "weight", "ikPass", "defaultState", "states", "anyState"});
    AnimatorControllerLayer layer;
    layer.name = RequiredName(j, ctx);
    ReadOptional(j, ctx, "weight", layer.weight);
    if (!(layer.weight >= 0 && layer.weight <= 1)) ctx.Child("weight").Fail("a layer weight lies in 0..1");
    ReadOptional(j, ctx, "ikPass", layer.ikPass);
    Require(j, ctx, "states");
    const Json& states = j["states"];
    const ReadContext at = ctx.Child("states");
    ExpectArray(states, at, "a list of states");
    if (states.empty()) at.Fail("a layer needs at least one state");
    // Names first, so transitions may point at states further down.
    for (size_t i = 0; i < states.size(); ++i) {
        const ReadContext here = at.Child(i);
        ExpectObject(states[i], here, "a state", {"name", "clip", "blend", "speed", "hooks", "transitions"});
        AnimatorState s;
        s.name = RequiredName(states[i], here);
        // Checked before the state is added, or it would find itself. A duplicate must be refused
        // because FindState returns the first match, leaving the second state unreachable by name.
        if (layer.FindState(s.name) >= 0) here.Child("name").Fail("the layer already has a state \"" + s.name + "\"");
        layer.states.push_back(std::move(s));
    }
    // Index i means the same state in the JSON and in layer.states, since the first pass added
    // exactly one per entry. The list no longer grows here, so the reference given to
    // ReadStateBody stays valid.
    for (size_t i = 0; i < states.size(); ++i) {
        const ReadContext here = at.Child(i);
        ReadStateBody(states[i], here, layer.states[i], c);
        if (auto it = states[i].find("transitions"); it != states[i].end()) {
            const ReadContext tr = here.Child("transitions");
            ExpectArray(*it, tr, "a list of transitions");
            for (size_t k = 0; k < it->size(); ++k)
                layer.states[i].transitions.push_back(ReadTransition((*it)[k], tr.Child(k), c, layer));
        }
    }
    if (auto it = j.find("anyState"); it != j.end()) {
        const ReadContext tr = ctx.Child("anyState");
        ExpectArray(*it, tr, "a list of transitions");
        for (size_t k = 0; k < it->size(); ++k)
            layer.anyStateTransitions.push_back(ReadTransition((*it)[k], tr.Child(k), c, layer));
    }
    // Without this key defaultState keeps its initial 0, the first state in the list.
    if (j.contains("defaultState")) {
        const std::string name = RequiredName(j, ctx, "defaultState");
        layer.defaultState = layer.FindState(name);
        if (layer.defaultState < 0) ctx.Child("defaultState").Fail("no state \"" + name + "\" in this layer");
    }
    return layer;
}

// A limb missing from the object leaves its chain empty, so IKChain::valid() is false for it. A
// limb that is given must name all three transforms, so a chain read here is valid.
void ReadIK(const Json& j, const ReadContext& ctx, AnimatorController& c) {
    ExpectObject(j, ctx, "the IK chains", {"LeftFoot", "RightFoot", "LeftHand", "RightHand"});
    for (auto& [name, goal] : kGoals) {
        auto it = j.find(name);
        if (it == j.end()) continue;
        const ReadContext at = ctx.Child(name);
        ExpectObject(*it, at, "a limb chain", {"upper", "lower", "end"});
        IKChain& chain = c.ikChains[static_cast<size_t>(goal)];
        chain.upper = RequiredName(*it, at, "upper");
        chain.lower = RequiredName(*it, at, "lower");
        chain.end = RequiredName(*it, at, "end");
    }
}

}  // namespace

// Linear search with an exact, case-sensitive match. ReadLayer also calls it while the list is
// still being filled, to detect duplicates.
int AnimatorControllerLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

// The controller is passed to the layer readers while still being built; at that point they may
// depend on its parameters, which are complete, but not on its layers. A failure on the way means
// no partly filled controller is returned.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, const std::string& file) {
    const ReadContext ctx = FileContext(file);
    ExpectObject(j, ctx, "an animator controller", {"parameters", "layers", "ik"});
    auto c = std::make_shared<AnimatorController>();
    c->path = file;
    if (auto it = j.find("parameters"); it != j.end()) {
        const ReadContext at = ctx.Child("parameters");
        ExpectArray(*it, at, "a list of parameters");
        for (size_t i = 0; i < it->size(); ++i) {
            AnimatorControllerParameter p = ReadParameter((*it)[i], at.Child(i));
            // The lookup comes before push_back so that the parameter is compared only with
            // earlier ones.
            if (c->FindParameter(p.name) >= 0)
                at.Child(i).Child("name").Fail("the parameter \"" + p.name + "\" is listed twice");
            c->parameters.push_back(std::move(p));
        }
    }
    Require(j, ctx, "layers");
    const ReadContext at = ctx.Child("layers");
    ExpectArray(j["layers"], at, "a list of layers");
    if (j["layers"].empty()) at.Fail("a controller needs at least one layer");
    for (size_t i = 0; i < j["layers"].size(); ++i) c->layers.push_back(ReadLayer(j["layers"][i], at.Child(i), *c));
    // "ik" is optional; without it all four chains stay empty.
    if (auto it = j.find("ik"); it != j.end()) ReadIK(*it, ctx.Child("ik"), *c);
    return c;
}

// The path serves both to fetch the JSON and to name the file in errors, and FromJson keeps it in
// the controller.
std::shared_ptr<AnimatorController> AnimatorController::LoadAsset(const std::string& path) {
    return FromJson(ContentJson(path), path);
}

}  // namespace mm
