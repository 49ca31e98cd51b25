// The one SDL window and its OpenGL context.
#pragma once

struct SDL_SysWMmsg;

namespace sdlbackend {

// Makes the window (hidden until a frame is shown) and the GL context, so that fonts and images
// can become textures before the program opens its window. Ends the program when it cannot.
void startwindow();
void presentagain();  // shows the last picture again, e.g. after the window was uncovered
// Takes the system's word on whether the window is wholly covered (X11 visibility events).
void windowmessage(const SDL_SysWMmsg& message);
void stopwindow();
void freepointers();  // the pointer shapes made (platform/sdl/pointer.cpp)
float windowscale();  // screen pixels a side per layout pixel, as the window is drawn now

}  // namespace sdlbackend
