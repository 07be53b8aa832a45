#pragma once
// AdqInitialize: makes sure the ads package's run time is up before any ad is asked for.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

/// Starts the ads package's run time at creation when it is not running yet. No fields.
class AdqInitialize : public mm::Behaviour {
public:
    void Awake() override;
    static void Describe(mm::TypeInfo<AdqInitialize>& t);
};
