// X errors. Xlib's own handlers end the process at once, unsaved, on any of them: here a protocol
// error, often another program's doing (a drag source closed before Nubo's answer reached it), is
// told in one line and the program goes on; Nubo's own window destroyed by another program ends it
// as a close does, saving; a lost connection to the X server ends the process after the save the
// program gave to plat::onemergencyend.
#pragma once

namespace sdlbackend {

// Puts these handlers in place of Xlib's. First before SDL's video starts: SDL's own, set then,
// hands each error on to the handler it found and puts that one back as it closes its connections,
// where errors still pending come in. Then once the window is made, so that these come first;
// `window` is Nubo's X window, 0 before it is made.
void watchxerrors(unsigned long window);

}  // namespace sdlbackend
