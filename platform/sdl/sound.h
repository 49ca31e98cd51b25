// Audio output for plat::loadsound and plat::playsound.
#pragma once

namespace sdlbackend {

// The first sound opens the audio device; without a usable one SDL's dummy driver is tried, and if
// even that fails sounds are silently not played.
void stopaudio();
// Closes the audio device once no sound has played for 200 ms (the driver's buffers have played
// out), so that it stops waking the process; the next sound opens it again. False while it stays open.
bool restaudio();

}  // namespace sdlbackend
