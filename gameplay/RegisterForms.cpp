/*
 * Enters the player-side components, from scene set-up and form switching to pickups, in the type
 * registry, each under its class name as a string.
 */
#include "gameplay/AnimalController.h"
#include "gameplay/CarUserControl.h"
#include "gameplay/CollisionCheck.h"
#include "gameplay/DragonAniamtor.h"
#include "gameplay/DragonRide.h"
#include "gameplay/FireDamage.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/Register.h"
#include "gameplay/RobotLineup.h"
#include "gameplay/Transformation.h"
#include "gameplay/WaterCollision.h"
#include "platform/core/Reflection.h"

namespace mm::gameplay {

void RegisterFormTypes(TypeRegistry& registry) {
    registry.Register<GamePlayManager>("GamePlayManager");
    registry.Register<Transformation>("Transformation");
    // Only components are registered here: RobotEntry, the plain struct inside RobotLineup, has
    // its own Describe and no entry in this list.
    registry.Register<RobotLineup>("RobotLineup");
    registry.Register<AnimalController>("AnimalController");
    registry.Register<DragonAniamtor>("DragonAniamtor");
    registry.Register<DragonRide>("DragonRide");
    registry.Register<FireDamage>("FireDamage");
    registry.Register<WaterCollision>("WaterCollision");
    registry.Register<CollisionCheck>("CollisionCheck");
    registry.Register<CarUserControl>("CarUserControl");
}

}  // namespace mm::gameplay
