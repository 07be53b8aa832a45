/*
 * Enters the player components in a type registry, pairing each class with a string equal to its
 * class name. RegisterTypes does this in one pass: enums first, then components through the
 * registry it is given, then the two animator state behaviours through a separate function.
 */
#include "player/Register.h"

#include "platform/animation/StateMachineBehaviour.h"
#include "platform/core/Reflection.h"
#include "player/AttackBehaviour.h"
#include "player/BulletScript.h"
#include "player/CountDown.h"
#include "player/CursorLockHide.h"
#include "player/FollowCamera.h"
#include "player/HealthManager.h"
#include "player/HitBoxDamage.h"
#include "player/IKControl.h"
#include "player/JumpPower.h"
#include "player/PlayerController.h"
#include "player/ShakeObject.h"
#include "player/SmoothFollow.h"
#include "player/SmoothMouseLook.h"
#include "player/ThirdPersonCharacter.h"
#include "player/ThirdPersonUserControl.h"

namespace mm::player {

// A new component needs its header above and a line here. The string is the key the type is
// registered under, so renaming a class need not change it, whereas changing the string breaks
// whatever looks the type up by the old one.
void RegisterTypes(TypeRegistry& registry) {
    PlayerController::RegisterEnums();
    registry.Register<ThirdPersonCharacter>("ThirdPersonCharacter");
    registry.Register<ThirdPersonUserControl>("ThirdPersonUserControl");
    registry.Register<PlayerController>("PlayerController");
    registry.Register<HitBoxDamage>("HitBoxDamage");
    registry.Register<ShakeObject>("ShakeObject");
    registry.Register<BulletScript>("BulletScript");
    registry.Register<HealthManager>("HealthManager");
    registry.Register<CountDown>("CountDown");
    registry.Register<CountDownBall>("CountDownBall");
    registry.Register<CountDownRocket>("CountDownRocket");
    registry.Register<CountDownStomp>("CountDownStomp");
    registry.Register<JumpPower>("JumpPower");
    registry.Register<SmoothFollow>("SmoothFollow");
    registry.Register<FollowCamera>("FollowCamera");
    registry.Register<SmoothMouseLook>("SmoothMouseLook");
    registry.Register<CursorLockHide>("CursorLockHide");
    registry.Register<IKControl>("IKControl");
    // State behaviours take only a name; the registry passed in is not handed to this call.
    RegisterStateMachineBehaviour<AttackBehaviour>("AttackBehaviour");
    RegisterStateMachineBehaviour<AnimatorBehaviourSpecial>("AnimatorBehaviourSpecial");
}

}  // namespace mm::player
