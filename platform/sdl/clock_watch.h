// Tells the loop when today may have moved without any wait running out: the wall clock was set
// (by hand or by the network time service), the machine woke from suspend, or the local time zone
// changed. The loop's waits run on the monotonic clock, which sees none of these.
#pragma once

#include <string>

namespace sdlbackend {

// Starts a thread, for the rest of the run, that calls `changed` (from that thread) once for each
// such event. `zonefile` is
// the file naming the local zone (/etc/localtime); it is watched through its folder, since tools
// replace it with a new link rather than write into it. False when the kernel refuses the watch;
// the loop then sees a change at its next midnight or input.
bool startclockwatch(const std::string& zonefile, void (*changed)());

}  // namespace sdlbackend
