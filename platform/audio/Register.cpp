/*
 * Registers the audio components and the rolloff names, whose numbers must stay equal to the
 * values of the AudioRolloffMode enumerators.
 */
#include "platform/audio/Register.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflection.h"

namespace mm::audio {

void RegisterTypes(TypeRegistry& registry) {
    RegisterEnum<AudioRolloffMode>({{"Logarithmic", 0}, {"Linear", 1}});
    registry.Register<AudioSource>("AudioSource");
    registry.Register<AudioListener>("AudioListener");
}

}  // namespace mm::audio
