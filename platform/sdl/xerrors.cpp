// X errors: the handlers of xerrors.h and the program's emergency save.
#include "platform/sdl/xerrors.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace {

::Window own = 0;
std::atomic<void (*)()> emergencysave{nullptr};
// A request that fails in every frame would fill the user's log: past this many, errors go untold.
constexpr int errorstotell = 100;
int errorstold = 0;
bool windowgone = false;

// The request as Xlib names it ("X_SendEvent"); an extension's by its numbers.
std::string requestname(Display* display, const XErrorEvent& e) {
    const std::string code = std::to_string(e.request_code);
    char name[80] = "";
    if (e.request_code < 128) XGetErrorDatabaseText(display, "XRequest", code.c_str(), "", name, sizeof name);
    if (name[0]) return name;
    return "request " + code + "." + std::to_string(e.minor_code);
}

// No request may go to the server from here (Xlib is in the middle of one): the error is told, and
// a quit is asked for as SDL's own event.
int protocolerror(Display* display, XErrorEvent* e) {
    // Nubo's connection gave its window the id and has not given it up: another program destroyed it.
    const bool gone = own != 0 && e->resourceid == own && (e->error_code == BadWindow || e->error_code == BadDrawable);
    if (errorstold < errorstotell) {
        errorstold++;
        char text[160] = "", id[24];
        XGetErrorText(display, e->error_code, text, sizeof text);
        std::snprintf(id, sizeof id, "0x%lx", e->resourceid);
        plat::errorline("nubo platform: X error " + std::string(text) + " on " + requestname(display, *e) + " for " +
                        id + (gone ? "; Nubo's window is gone, Nubo ends" : "; Nubo goes on") +
                        (errorstold == errorstotell ? " (further X errors are not told)" : ""));
    }
    if (gone && !windowgone) {
        windowgone = true;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    return 0;
}

// The process ends here, as Xlib would end it on return; nothing may touch the display again.
int connectionlost(Display*) {
    plat::errorline("nubo platform: the connection to the X server is lost; Nubo saves and ends");
    // Once: a wake-up sent from another thread may find the loss too, and a save that reached the
    // display after all would come back here.
    if (void (*save)() = emergencysave.exchange(nullptr)) save();
    std::fflush(stdout);
    std::fflush(stderr);
    // Not exit(): what the libraries left for the end would speak to the lost display.
    std::_Exit(1);
}

}  // namespace

namespace sdlbackend {

void watchxerrors(unsigned long window) {
    own = window;
    // Over SDL's own too, once it has set it: that one only puts back screen modes, which Nubo never
    // changes, before it hands the error on.
    XSetErrorHandler(protocolerror);
    XSetIOErrorHandler(connectionlost);
}

}  // namespace sdlbackend

namespace plat {

void onemergencyend(void (*save)()) { emergencysave = save; }

}  // namespace plat
