#include "utilities/ObjectiveTrigger.h"

#include <algorithm>

#include "framework/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"

using namespace mm;

void ObjectiveTrigger::OnEnable() {
    // A retried level shows the point again: it counts again.
    done = false;
}

void ObjectiveTrigger::OnTriggerEnter(Collider& other) {
    if (done || !isActiveAndEnabled()) return;
    GameObject* who = other.gameObject();
    // A form's colliders may sit on children of the tagged object.
    bool player = false;
    for (Transform* t = who->transform(); t && !player; t = t->parent())
        player = std::any_of(PlayerTags.begin(), PlayerTags.end(),
                             [&](const std::string& tag) { return t->gameObject()->CompareTag(tag); });
    if (!player) return;
    done = true;
    LogInfo("objective reached: " + gameObject()->name);
    GameManager::Instance().TaskComplete();
}

void ObjectiveTrigger::Describe(TypeInfo<ObjectiveTrigger>& t) {
    t.Field("PlayerTags", &ObjectiveTrigger::PlayerTags).Field("done", &ObjectiveTrigger::done);
}
