#pragma once
// CanvasGroup: fades, disables or makes click-through a whole UI subtree at once (the game hides its
// on-screen joystick this way without deactivating it).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace mm {

class GameObject;

/// Alpha, interaction and hit-testing for the object and everything below it.
class CanvasGroup : public Behaviour {
public:
    /// Opacity multiplier for the subtree, 0..1 (read through alpha()); default 1.
    float alpha() const { return Mathf::Clamp01(alpha_); }
    void SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }
    bool interactable = true;         ///< false: controls below do not react and look disabled
    bool blocksRaycasts = true;       ///< false: pointer hits pass through the subtree
    bool ignoreParentGroups = false;  ///< true: groups above this object have no say

    /// True when every governing group (enabled, up to one that ignores its parents) is interactable.
    static bool AllowsInteraction(const GameObject* go);
    /// True when every governing group lets pointer hits reach the object.
    static bool AllowsRaycasts(const GameObject* go);
    /// Product of the governing groups' alphas.
    static float CombinedAlpha(const GameObject* go);

    static void Describe(TypeInfo<CanvasGroup>& t);

private:
    float alpha_ = 1;
};

}  // namespace mm
