// The channels the audio callback mixes: each plays one sound from start to end, up to 16 at once.
// No device here, so tests mix into plain buffers.
#pragma once

#include <SDL.h>

#include <vector>

namespace sdlbackend {

constexpr int soundchannels = 16;
constexpr SDL_AudioFormat soundformat = AUDIO_S16SYS;  // of the device and of every loaded sound

// Starts `samples` (in soundformat and the device's rate and channels; the bytes must stay where
// they are until it ends) on the first free channel. False when every channel is busy: the sound is
// skipped.
bool startchannel(const std::vector<Uint8>& samples);
// Fills `stream` with silence plus the next bytes of every busy channel, added and clipped; a
// channel whose sound has ended is free again.
void mixchannels(Uint8* stream, int length);
void stopchannels();  // every channel free
bool channelsbusy();

}  // namespace sdlbackend
