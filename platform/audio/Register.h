#pragma once
// Registration of the audio types for content, scripts and bindings.

namespace mm {
class TypeRegistry;
}

namespace mm::audio {

/// Registers AudioSource, AudioListener and the rolloff modes.
void RegisterTypes(TypeRegistry& registry);

}  // namespace mm::audio
