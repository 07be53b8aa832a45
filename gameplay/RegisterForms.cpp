#include "gameplay/GamePlayManager.h"
#include "gameplay/Register.h"
#include "gameplay/Transformation.h"
#include "platform/core/Reflection.h"

namespace mm::gameplay {

void RegisterFormTypes(TypeRegistry& registry) {
    registry.Register<GamePlayManager>("GamePlayManager");
    registry.Register<Transformation>("Transformation");
}

}  // namespace mm::gameplay
