/*
 * Keeps its own game object alive when another scene loads.
 */
#include "framework/DontDestroyAudio.h"

#include "platform/core/Engine.h"

void DontDestroyAudio::Start() {
    mm::DontDestroyOnLoad(gameObject());
}

void DontDestroyAudio::Describe(mm::TypeInfo<DontDestroyAudio>&) {}
