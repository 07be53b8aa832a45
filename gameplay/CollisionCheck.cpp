#include "gameplay/CollisionCheck.h"

#include "gameplay/EnemyHealthManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

using namespace mm;

void CollisionCheck::OnTriggerEnter(Collider& other) {
    GameObject* touched = other.gameObject();
    if (touched->layer == kEnemyLayer || touched->layer == kEnemyVehicleLayer) {
        if (touched->GetComponent<EnemyHealthManager>())
            touched->SendMessage("ReceiveDamage", Arg{kCrushDamage}, false);
    } else if (touched->layer == kLooseBodyLayer) {
        auto* body = touched->GetComponent<Rigidbody>();
        if (!body) throw MissingReference(touched->Path() + " on the loose-body layer has no Rigidbody to push");
        body->AddExplosionForce(kPushForce, transform()->position(), kPushRadius, 0, ForceMode::Force);
    }
}

void CollisionCheck::Describe(TypeInfo<CollisionCheck>& /*t*/) {}
