#pragma once
// The robot's controller: its attack type, the on-screen buttons that fit it, the hit boxes and the
// clip tables of its attacks, the camera rig it drives in shooting mode, footsteps and the per-frame
// attack-button dispatch. Attacks live in PlayerAttacks.cpp, shooting mode in PlayerShooting.cpp.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Physics.h"
#include "player/ColliderType.h"

namespace mm {
class Animator;
class AnimatorOverrideController;
class AnimationClip;
class AudioClip;
class AudioSource;
class Button;
class Camera;
class Collider;
class GameObject;
class Image;
class ParticleSystem;
class Sprite;
class SwordTrail;
class Transform;
struct AnimatorStateInfo;
}  // namespace mm

class HitBoxDamage;
class ThirdPersonUserControl;

/// The robot form's controller (one per robot object).
class PlayerController : public mm::Behaviour {
public:
    /// What the robot fights with; selects buttons and attack animations.
    enum class AttackType { Melee = 0, Shoot = 1, Sword = 2 };
    /// Melee and sword attack states; the row name is the state's name and its placeholder clip's name.
    enum class AnimationNameAttack {
        Melee1 = 0,
        Melee2 = 1,
        MeleeSpecial = 2,
        Sword1 = 3,
        Sword2 = 4,
        SwordSpecial = 5
    };
    /// Special attacks; the row name is the placeholder clip's name.
    enum class AnimationName {
        Special1 = 0,
        Special2,
        Special3,
        Special4,
        Special5,
        Special6,
        Special7,
        Special8,
        Special9,
        Special10
    };

    /// One melee or sword attack of this robot.
    struct AnimationOverrideBaseAttack {
        AnimationNameAttack ClipName = AnimationNameAttack::Melee1;  ///< attack state and placeholder clip
        ColliderType Type = ColliderType::RightHand;                 ///< hit box the attack uses
        std::shared_ptr<mm::AnimationClip> Clip;                     ///< the robot's clip for it
        float Damage = 0;                                            ///< damage of one hit
        static void Describe(mm::TypeInfo<AnimationOverrideBaseAttack>& t);
    };
    /// One special attack of this robot (entry k is special number k + 1).
    struct AnimationOverride {
        AnimationName ClipName = AnimationName::Special1;  ///< placeholder clip it replaces
        ColliderType Type = ColliderType::RightHand;       ///< hit box the attack uses
        std::shared_ptr<mm::AnimationClip> Clip;           ///< the robot's clip for it
        float Damage = 0;                                  ///< the special's configured damage
        static void Describe(mm::TypeInfo<AnimationOverride>& t);
    };

    // ---- attack ----
    AttackType Attack = AttackType::Melee;                 ///< the robot's attack type
    int EnemyLayer = 10;                                   ///< physics layer of enemies, copied into the hit boxes
    int maxSpecialState = 3;                               ///< number of special attacks to choose from
    int chacheIndexforSpecial = 0;                         ///< 1-based number of the special attack last started
    mm::Ref<mm::GameObject> Target;                        ///< object last hit or aimed at; receives the damage
    std::vector<mm::Ref<mm::Collider>> HitBox;             ///< hit-box colliders, collected on enable
    std::vector<mm::Ref<HitBoxDamage>> HitBoxDamageCache;  ///< their hit-box components, index-aligned

    // ---- animation ----
    mm::Ref<mm::Animator> anime;                                         ///< the robot's state machine (first frame)
    std::shared_ptr<mm::AnimatorOverrideController> overrideController;  ///< the clip-override table it plays
    std::vector<AnimationOverrideBaseAttack> BaseAttackAnimationOverrideController;  ///< melee and sword clips
    std::vector<AnimationOverride> SpecialAnimationOverrideController;               ///< special clips
    mm::Ref<mm::SwordTrail> Trail;  ///< emission switch of the sword's trail

    // ---- controls ----
    mm::Ref<mm::GameObject> PunchButton;                     ///< melee / sword attack button
    mm::Ref<mm::GameObject> FireBulletButton;                ///< fire button of shooting mode
    mm::Ref<mm::Button> fireModeBtn;                         ///< toggles shooting mode
    mm::Ref<mm::GameObject> touchPannal;                     ///< touch area of the look camera
    mm::Ref<mm::GameObject> stompButton;                     ///< stomp ability button
    mm::Ref<mm::GameObject> missileButton;                   ///< missile button of shooting mode
    mm::Ref<mm::GameObject> TransformBtn;                    ///< form-switch button
    mm::Ref<mm::GameObject> jumpBtn;                         ///< jump button
    std::vector<mm::Ref<mm::GameObject>> disableControlles;  ///< hidden in shooting mode and at death
    std::shared_ptr<mm::Sprite> overRideSprite;              ///< picture of fireModeBtn in shooting mode

    // ---- shooting ----
    bool shootingMode = false;                ///< shooting mode is on
    bool groundShooting = false;              ///< the gun is firing
    mm::Ref<mm::GameObject> gunMesh;          ///< gun model, shown in shooting mode
    mm::Ref<mm::GameObject> crossHair;        ///< crosshair image (screen-space overlay)
    mm::Ref<mm::ParticleSystem> muzzle;       ///< muzzle flash
    mm::Ref<mm::ParticleSystem> bullets;      ///< bullet stream
    mm::Ref<mm::Transform> bulletSpawnPoint;  ///< origin of the bullet stream; forward is the firing direction
    float fireRate = 5;                       ///< bullets per second, particles
    float DamageShooting = 30;                ///< damage of one press of the fire button
    mm::LayerMask layerMask;                  ///< layers the aim ray can hit
    float Range = 0;                          ///< length of the aim ray, metres
    mm::Color Red{1, 0, 0, 1};                ///< crosshair tint on a live enemy
    mm::Color Green{0, 1, 0, 1};              ///< crosshair tint otherwise
    mm::RaycastHit hit;                       ///< last aim-ray hit
    mm::Ref<mm::Transform> playerUperBody;    ///< upper body of the robot's model
    mm::Vector3 uperBodyRotation;             ///< its local Euler angles (x, y design-time; z follows the pitch)
    mm::Ref<mm::Transform> dumyUperRotation;  ///< carries the camera's pitch
    float camShakeBackSpeed = 0;              ///< rate at which the rig returns onto its mount, per second

    // ---- camera ----
    mm::Ref<mm::Transform> mainCam;                       ///< root of the camera rig
    std::vector<mm::Ref<mm::Transform>> camTargetObject;  ///< camera mounts; entry 1 is the shooting mount
    mm::Ref<mm::Camera> camComponent;                     ///< the rig's camera (first child of the first child)

    // ---- sound and input ----
    mm::Ref<mm::AudioSource> myAudio;              ///< the robot's audio source (first frame)
    std::shared_ptr<mm::AudioClip> leftFootStep;   ///< left footstep
    std::shared_ptr<mm::AudioClip> rightFootStep;  ///< right footstep
    mm::Ref<ThirdPersonUserControl> tpu;           ///< the robot's input component (first frame)

    // ---- life cycle ----
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // ---- controls (robot controller) ----
    /// Activates every entry of disableControlles, in order.
    void EnableAllControlles();
    /// Deactivates every entry of disableControlles, in order.
    void DisableAllControlles();
    /// Shows the buttons that fit Attack.
    void UpdateUIAccordingToType();
    /// Sets Attack from a drop-down index (0 Melee, 1 Shoot, 2 Sword), leaving shooting mode first.
    void UpdateEnum(int drop);
    /// Collects the colliders and hit boxes below the robot's first child.
    void RetrieveAllCollider();
    /// Switches every hit-box collider off.
    void DisableAllCollider();
    /// Footstep sounds, called by clip events.
    void LeftFoot();
    void RightFoot();

    // ---- attacks ----
    /// Writes the melee and sword clips into the override table.
    void OverrideAnimation();
    /// Writes the special clips into the override table.
    void OverrideAnimationSpecial();
    /// Index of the first hit box of that type; 0 when none is.
    int GiveIndex(ColliderType Type) const;
    /// Index of the base-attack entry named after the state; 0 when none is.
    int GiveIndex(const mm::AnimatorStateInfo& Info) const;
    /// Starts a random special attack (1..maxSpecialState).
    void SpecialAttack();
    /// Starts special attack number Num (1-based).
    void SpecialAttack(int Num);
    /// Removes the run-time listeners of the hit box of the special started last.
    void RemoveAllListenerForSpecial();
    /// Sends "ReceiveDamage" with the damage to Target (no receiver required).
    void GiveDamage(float Damage);
    /// Called by a special hit with the special's configured damage; the message carries the hit box's.
    void SpecialDamage(float Damage);
    /// No effect; clip events may call it.
    void Hit();
    /// Sword trail on and the game's time scale set (slow-motion swing).
    void ShowTrail(float timeScale);
    /// Sword trail off and the time scale back to 1.
    void HideTrail();
    /// Shakes the camera rig (the ShakeObject of mainCam): radius in metres, then seconds.
    void ShakeCamera(float shakePower, float shakeDuration);

    // ---- shooting mode ----
    /// Enters or leaves shooting mode.
    void GroundShootingMode();
    /// Starts firing: one damage message, bullet stream and muzzle flash on.
    void ShootBullet();

    static void Describe(mm::TypeInfo<PlayerController>& t);

    /// Name of a row, as the state and placeholder clip are called.
    static std::string_view RowName(AnimationNameAttack row);
    static std::string_view RowName(AnimationName row);
    /// Registers the enumerations' names for content.
    static void RegisterEnums();

private:
    // Named operations for content, which pass one argument at most.
    void SpecialAttackOp(int Num);
    void ShakeCameraOp(std::string powerAndDuration);

    void EnterShootingMode();
    void LeaveShootingMode();
    void StopFiring();
    void Aim();
    void FollowAim();
    void ReturnToMount();
    void PlaceCrossHair(mm::Vector3 worldPoint);
    void TintCrossHair(const mm::Color& c);
    static bool IsLiveEnemy(const mm::GameObject* go);
    void SetCameraComponents(bool look);
};
