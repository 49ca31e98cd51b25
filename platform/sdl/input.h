// Input state fed by SDL events: quit request, pointer, buttons, wheel, keys, typed characters,
// files dropped.
#pragma once

#include <SDL.h>

#include <deque>
#include <string>
#include <vector>

namespace sdlbackend {

// Files dropped on the window: those of the drop under way, and the drops complete, oldest first,
// waiting for plat::droppedfiles.
struct Drops {
    std::vector<std::string> current;
    std::deque<std::vector<std::string>> complete;
};
// Takes one event of a drop into `drops`: SDL_DROPBEGIN, SDL_DROPFILE and SDL_DROPTEXT with the
// path or the text dropped (null or empty is nothing), SDL_DROPCOMPLETE. Other events change nothing.
void takedrop(Drops& drops, Uint32 type, const char* text);
// The .ics files a dropped text names, one a line: file:// addresses (%XX decoded) or absolute paths.
std::vector<std::string> icsnamed(const std::string& text);

// Takes one event into the input state. True when the event asks for the picture to be shown
// again (the window was uncovered).
bool handleevent(const SDL_Event& event);
int programkey(SDL_Keycode key);  // the program's code for an SDL key (Windows-style), -1 none
void resetinput();                // everything released, nothing pending or dropped, no quit request
void startwaking();               // after SDL starts: makes plat::wakeloop's event

}  // namespace sdlbackend
