// Start and end of the backend, console lines and the browser.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix_files.h"
#include "platform/printed_lines.h"
#include "platform/sdl/clock.h"
#include "platform/sdl/http.h"
#include "platform/sdl/input.h"
#include "platform/sdl/sound.h"
#include "platform/sdl/window.h"
#include "platform/sdl/xerrors.h"

namespace {

// SDL quietly runs without any window when no display is reachable; the program is useless then.
bool windowless(const char* driver) {
    // No video driver at all means SDL could not start one, so the program counts as windowless.
    if (!driver) return true;
    // Only the offscreen and dummy drivers draw nowhere; any other driver counts as a real
    // display.
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return false;
    // A windowless driver named in SDL_VIDEODRIVER was asked for on purpose and is accepted: with
    // SDL_VIDEODRIVER=dummy and driver "dummy" the answer is false.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return !(asked && std::strcmp(asked, driver) == 0);
}

}  // namespace

namespace plat {

void startservices() {
    posixfiles::prepare();
    sdlbackend::watchxerrors(0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "nubo: cannot open the display (%s); Nubo needs a graphical desktop\n", SDL_GetError());
        std::exit(1);
    }
    // The driver is known only once SDL_Init has picked one, so this check must follow it.
    if (windowless(SDL_GetCurrentVideoDriver())) {
        std::fprintf(stderr, "nubo: no display found (is DISPLAY set?); Nubo needs a graphical desktop\n");
        SDL_Quit();
        std::exit(1);
    }
    sdlbackend::startwindow();
    sdlbackend::startclockevents();
    sdlbackend::startwaking();
    // Key presses also arrive as text input events from here on.
    SDL_StartTextInput();
}

void startfiles() { posixfiles::prepare(); }

void openaddress(const std::string& address) {
    // A browser that cannot be opened is only reported; the program goes on.
    if (SDL_OpenURL(address.c_str()) != 0) errorline("nubo platform: cannot open " + address + ": " + SDL_GetError());
}

void consoleline(const std::string& text) {
    const std::string line = printedlines::printable(text, true);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Unlike consoleline, the text is written as given, with no printable filtering and no newline.
void consoletext(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void errorline(const std::string& text) {
    const std::string line = printedlines::printable(text, false);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// The backend's parts are stopped before SDL_Quit ends SDL under them; stopaudio closes the audio
// device only if a sound opened it.
void endprogram(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    sdlbackend::stopaudio();
    sdlbackend::stophttp();
    sdlbackend::stopwindow();
    SDL_Quit();
    std::exit(status);
}

}  // namespace plat
