#pragma once
// The ground blast of the robot: every landing shows the landing effect and switches on the landing hit
// volume for 0.8 s of real time.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace mm {
class GameObject;
}

class ThirdPersonCharacter;

/// On the robot; works while enabled.
class JumpPower : public mm::Behaviour {
public:
    mm::Ref<mm::GameObject> partcile;  ///< the landing effect
    mm::Ref<mm::GameObject> colider;   ///< the landing hit volume
    bool blast = false;                ///< this ground contact has produced its blast

    /// Seconds of real time a blast lasts.
    static constexpr float kBlastSeconds = 0.8f;

    void Start() override;
    void Update() override;
    /// Ends a blast after kBlastSeconds of real time.
    mm::Routine CloseAll();

    static void Describe(mm::TypeInfo<JumpPower>& t);

private:
    mm::Ref<ThirdPersonCharacter> motor_;
};
