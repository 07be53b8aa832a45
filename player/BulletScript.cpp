#include "player/BulletScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"

using namespace mm;

int GetCollisionEvents(const ParticleSystem& part, const GameObject& other,
                       std::vector<BulletImpact>& events) {
    events.clear();
    const Transform* from = part.transform();
    RaycastHit impact;
    const float reach = part.startSpeed * part.startLifetime;
    if (Physics::Raycast(from->position(), from->forward(), &impact, reach, kAllLayers,
                         QueryTriggerInteraction::Ignore) &&
        impact.gameObject() == &other) {
        events.push_back({impact.point, impact.normal});
    }
    return static_cast<int>(events.size());
}

void BulletScript::Start() {
    part = GetComponent<ParticleSystem>();
    collisionEvents.reserve(kMaxBulletImpacts);
}

void BulletScript::OnParticleCollision(GameObject* other) {
    if (!other) return;
    const int count = GetCollisionEvents(*part, *other, collisionEvents);
    Transform* effect = hitEffect.Get();
    if (!effect || count == 0) return;
    effect->SetPosition(collisionEvents.front().intersection);
    if (auto* ps = effect->gameObject()->GetComponent<ParticleSystem>()) ps->Play();
}

void BulletScript::Describe(TypeInfo<BulletScript>& t) {
    t.Field("hitEffect", &BulletScript::hitEffect).Field("part", &BulletScript::part);
    t.Op("OnParticleCollision", &BulletScript::OnParticleCollision);
}
