// Audio output for plat::loadsound and plat::playsound.
#pragma once

namespace sdlbackend {

// Opens the mixer; without a usable audio device it tries SDL's dummy driver, and if even that
// fails sounds are silently not played.
void startaudio();
void stopaudio();
// Closes the audio device once no sound has played for 200 ms (the driver's buffers have played
// out), so that it stops waking the process; the next sound opens it again. False while it stays open.
bool restaudio();

}  // namespace sdlbackend
