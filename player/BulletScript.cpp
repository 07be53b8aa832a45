/*
 * Reads the impacts on the object that was hit and plays one shared effect at the first of them.
 */
#include "player/BulletScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/render/ParticleSystem.h"

using namespace mm;

void BulletScript::Start() {
    part = GetComponent<ParticleSystem>();
    collisionEvents.reserve(kReservedImpacts);
}

void BulletScript::OnParticleCollision(GameObject* other) {
    if (!other) return;
    const int count = GetCollisionEvents(*part, *other, collisionEvents);
    Transform* effect = hitEffect.Get();
    // An empty list must return here, because front() on it is undefined; several impacts in one
    // call still give one effect.
    if (!effect || count == 0) return;
    effect->SetPosition(collisionEvents.front().intersection);
    if (auto* ps = effect->gameObject()->GetComponent<ParticleSystem>()) ps->Play();
}

void BulletScript::Describe(TypeInfo<BulletScript>& t) {
    t.Field("hitEffect", &BulletScript::hitEffect).Field("part", &BulletScript::part);
    t.Op("OnParticleCollision", &BulletScript::OnParticleCollision);
}
