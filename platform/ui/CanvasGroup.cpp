#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace mm {
namespace {

// Calls fn on every enabled group that governs the object, nearest first. Groups on one object all
// count; a group that ignores its parents ends the walk after its own object.
template <class Fn>
void ForGoverningGroups(const GameObject* go, Fn&& fn) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            fn(*g);
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool allowed = true;
    ForGoverningGroups(go, [&](const CanvasGroup& g) { allowed = allowed && g.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool allowed = true;
    ForGoverningGroups(go, [&](const CanvasGroup& g) { allowed = allowed && g.blocksRaycasts; });
    return allowed;
}

float CanvasGroup::CombinedAlpha(const GameObject* go) {
    float a = 1;
    ForGoverningGroups(go, [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

void CanvasGroup::Describe(TypeInfo<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
        .Op("SetAlpha", &CanvasGroup::SetAlpha);
}

}  // namespace mm
