// The pointer's shape: SDL's system cursors, each made on first use and set only on a change, so
// a pass that asks for the shape already shown costs nothing.
#include <SDL.h>

#include <array>

#include "platform/platform.h"
#include "platform/sdl/window.h"

namespace {

std::array<SDL_Cursor*, 4> made{};
plat::Puntatore shown = plat::Puntatore::freccia;

SDL_SystemCursor systemcursor(plat::Puntatore p) {
    switch (p) {
        case plat::Puntatore::sposta: return SDL_SYSTEM_CURSOR_SIZEALL;
        case plat::Puntatore::allunga: return SDL_SYSTEM_CURSOR_SIZEWE;
        case plat::Puntatore::riga: return SDL_SYSTEM_CURSOR_SIZENS;
        case plat::Puntatore::freccia: break;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

}  // namespace

namespace sdlbackend {

void freepointers() {
    SDL_SetCursor(SDL_GetDefaultCursor());
    for (SDL_Cursor*& c : made) {
        if (c && c != SDL_GetDefaultCursor()) SDL_FreeCursor(c);
        c = nullptr;
    }
    shown = plat::Puntatore::freccia;
}

}  // namespace sdlbackend

namespace plat {

void setpointer(Puntatore p) {
    if (p == shown) return;
    SDL_Cursor*& c = made[static_cast<std::size_t>(p)];
    // The arrow is the window's own pointer, the one it opened with.
    if (p == Puntatore::freccia) c = SDL_GetDefaultCursor();
    if (!c) c = SDL_CreateSystemCursor(systemcursor(p));
    // Without the shape the desktop's pointer stays as it was, and is asked for again next time.
    if (!c) return;
    SDL_SetCursor(c);
    shown = p;
}

}  // namespace plat
