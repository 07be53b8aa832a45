#pragma once
// AnimatorController: the asset an animation state machine runs. Parameters, layers of states, the
// transitions between them, state hooks and the arm chains for hand goals. JSON under content:
//
//   { "parameters": [ { "name": "Forward", "type": "float", "default": 0 },
//                     { "name": "OnGround", "type": "bool", "default": true },
//                     { "name": "Special", "type": "int" }, { "name": "Jump", "type": "trigger" } ],
//     "layers": [ {
//       "name": "Base", "weight": 1, "ikPass": true, "defaultState": "Grounded",
//       "states": [
//         { "name": "Grounded", "clip": "animation/clips/Idle.json", "speed": 1,
//           "hooks": [ { "type": "AttackBehaviour", "DamageAmount": 20 } ],
//           "transitions": [ { "to": "Airborne", "conditions": [ { "parameter": "OnGround", "mode": "IfNot" } ],
//                              "duration": 0.1 } ] },
//         { "name": "Airborne", "clip": null,
//           "transitions": [ { "to": "Grounded", "exitTime": 0.9, "duration": 0.2 } ] } ],
//       "anyState": [ { "to": "Dead", "conditions": [ { "parameter": "Dead", "mode": "If" } ],
//                       "canTransitionToSelf": false } ] } ],
//     "ik": { "LeftHand": { "upper": "Body/LeftArm", "lower": "Body/LeftArm/LeftForearm",
//                           "end": "Body/LeftArm/LeftForearm/LeftHand" } } }
//
// Condition modes: If, IfNot (bool, trigger), Greater, Less (float, int), Equals, NotEqual (int). A
// transition with "exitTime" waits until the state's normalised time passes it (each loop for values
// below 1); "duration" is the blend in seconds. The first state of a layer is its default unless
// "defaultState" names another.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Reflection.h"

namespace mm {

class AnimationClip;

/// Kinds of state machine parameter.
enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

/// One parameter with its starting value.
struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

/// How a condition compares its parameter.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

/// One test on a parameter; every condition of a transition must hold.
struct AnimatorCondition {
    int parameter = 0;  ///< index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

/// A transition to a state of the same layer.
struct AnimatorStateTransition {
    int destination = 0;  ///< state index in the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;               ///< normalised time of the source state
    float duration = 0;               ///< blend, seconds
    bool canTransitionToSelf = true;  ///< may fire while its destination is already current
};

/// A hook named on a state, with its field values (validated when the controller loads).
struct StateHookEntry {
    std::string type;
    Json fields;           ///< the hook's object without "type"
    std::string file;      ///< controller file, for errors
    std::string jsonPath;  ///< where in it
};

/// One motion of a blend state: a clip placed at a value of the blend parameter.
struct BlendMotion {
    std::shared_ptr<AnimationClip> clip;
    float threshold = 0;
};

/// One state of a layer. A state plays one clip, or blends the clips of `motions` by a float parameter:
/// the two motions whose thresholds hold the parameter's value share the pose, root motion and length
/// in proportion (outside the first and last threshold the end motion plays alone), all at the same
/// normalised time; clip events come from the motion with the larger share.
struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  ///< null and no motions: an empty state of one second
    std::vector<BlendMotion> motions;     ///< by rising threshold; a blend state when not empty
    int blendParameter = -1;              ///< index of the float parameter a blend state follows
    float speed = 1;
    std::vector<StateHookEntry> hooks;
    std::vector<AnimatorStateTransition> transitions;
};

/// One layer: its own current state, blended over the layers below by weight.
struct AnimatorControllerLayer {
    std::string name;
    float weight = 1;     ///< the base layer always counts fully
    bool ikPass = false;  ///< runs the OnAnimatorIK pass for this layer
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;  ///< checked before the current state's own

    /// Index of the state of that name, or -1.
    int FindState(std::string_view stateName) const;
};

/// Hand and foot goals of the inverse-kinematics pass.
enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

/// The three transforms of a limb that two-bone IK poses (paths from the animated object).
struct IKChain {
    std::string upper, lower, end;
    bool valid() const { return !upper.empty() && !lower.empty() && !end.empty(); }
};

/// The shared, immutable description of a state machine.
class AnimatorController {
public:
    /// Loads a controller file under content; ContentError naming the file and JSON path on any fault.
    static std::shared_ptr<AnimatorController> LoadAsset(const std::string& path);
    /// Reads a controller from parsed JSON; `file` names it in errors.
    static std::shared_ptr<AnimatorController> FromJson(const Json& j, const std::string& file);

    std::string path;  ///< content path it came from
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
    std::array<IKChain, 4> ikChains;  ///< by AvatarIKGoal

    /// Index of the parameter of that name, or -1.
    int FindParameter(std::string_view parameterName) const;
};

}  // namespace mm
