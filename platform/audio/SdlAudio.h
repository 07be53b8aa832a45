#pragma once
// The sound card of a windowed run: SDL's audio device pulls a SoftwareMixer, which becomes the audio
// backend. Without a sound card it falls back to SDL's dummy driver (which runs the mixer in real time
// without a sound) and, failing that too, to the mixer alone.
#include <string>

namespace mm::audio {

/// Opens the audio output and installs its mixer as the backend; returns how it went ("SDL audio
/// (pulseaudio, 48000 Hz)", "SDL audio (dummy driver)", "no audio output: ..."). Needs SDL but not
/// SDL_Init; safe to call again (the old output is closed first).
std::string OpenSdlAudio();
/// Closes the output and puts the silent backend back (before SDL_Quit).
void CloseSdlAudio();

}  // namespace mm::audio
