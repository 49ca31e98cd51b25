// Window and frame presentation. The window is made once, hidden, at start-up; opening it sets its
// title and size and it appears with the first shown frame. The GL context and every texture live
// as long as the window.
//
// The window is the program's layout size times the scale wanted (the command line's, else the
// desktop's: see scale.h). When that does not fit in the screen's usable area, the largest smaller
// scale that fits is taken; when not even scale 1 fits, the size is cut to the area, so windowwidth
// tells the program its wish did not fit. Fonts and images follow the scale the window opened at.
#include "platform/sdl/window.h"

#include <GL/glew.h>
#include <GL/glxew.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/platform.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/images.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/scale.h"
#include "platform/sdl/xerrors.h"

namespace {

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
std::string title = "Nubo";
int width = 1200, height = 720;              // layout pixels
int screenwidth = 1200, screenheight = 720;  // the window's own pixels
float askedscale = 0;                        // the command line's, 0 none
float wantedscale = 1, scale = 1;
bool visible = false;      // the program has opened the window: it is on the screen
bool mustpresent = false;  // the window does not show the picture yet
bool covered = false;      // wholly under other windows, as the X server tells
bool stale = false;        // frames were let go unseen: the picture is older than the program's
int swapinterval = -1;
// Where the driver can copy part of the back buffer to the window, the back buffer holds the picture
// and is never swapped: a frame that changed a few cells copies only those, where a software
// renderer would spend more on a whole-window swap than on drawing them, and no offscreen copy of
// the picture is needed.
Display* xdisplay = nullptr;
::Window xwindow = 0;
bool pictureinwindow = false;

[[noreturn]] void windowfailure(const char* what) {
    std::fprintf(stderr, "nubo platform: %s: %s\n", what, SDL_GetError());
    std::exit(1);
}

// Start-up frees much among blocks still in use (decoded pictures, glyph bitmaps, the shader
// compiler's scratch) and the C library keeps those pages; once the first frame is up, they go back.
void returnfreememory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Mesa's software renderer allocates and frees megabytes for every frame it draws (a busy board:
// about 9 MB). By default the C library gives such memory back to the kernel at once and the next
// frame faults it in again, page by page: a quarter of a busy frame's CPU. Freed memory up to this
// much stays with the process for the next frame; start-up's leftovers still go back once the
// first frame is up.
void keepframememory() {
#ifdef __GLIBC__
    constexpr int kept = 32 << 20;
    mallopt(M_TRIM_THRESHOLD, kept);
    // Setting a threshold fixes the other at its default: blocks from 128 KB up would be mapped
    // afresh each time.
    mallopt(M_MMAP_THRESHOLD, kept);
#endif
}

// The window's X11 display and window; false under another video driver.
bool x11window(SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

// The X server tells when the window is wholly covered only to those who ask; SDL does not ask.
void watchcovering() {
    SDL_SysWMinfo info;
    XWindowAttributes attributes;
    if (!x11window(info) || !XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return;
    XSelectInput(info.info.x11.display, info.info.x11.window, attributes.your_event_mask | VisibilityChangeMask);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void findcopysubbuffer() {
    SDL_SysWMinfo info;
    if (std::getenv("NUBO_FULLSWAP")) return;
    if (!x11window(info)) return;
    if (!GLXEW_MESA_copy_sub_buffer || !glXCopySubBufferMESA) return;
    xdisplay = info.info.x11.display;
    xwindow = info.info.x11.window;
}

// The desktop's Xft.dpi X resource, as the X server held it when the display was opened; "" when
// there is none.
std::string xftdpi() {
    SDL_SysWMinfo info;
    const char* resources = x11window(info) ? XResourceManagerString(info.info.x11.display) : nullptr;
    if (!resources) return "";
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (!database) return "";
    char* type = nullptr;
    XrmValue value{};
    std::string dpi;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
        dpi.assign(value.addr, value.size > 0 && value.addr[value.size - 1] == 0 ? value.size - 1 : value.size);
    XrmDestroyDatabase(database);
    return dpi;
}

void choosewantedscale() {
    const std::string dpi = xftdpi();
    const sdlbackend::ScaleChoice c = sdlbackend::choosescale(
        askedscale, std::getenv("NUBO_SCALE"), std::getenv("GDK_SCALE"), dpi.empty() ? nullptr : dpi.c_str());
    if (!c.warning.empty()) std::fprintf(stderr, "nubo platform: %s; taken as not set\n", c.warning.c_str());
    wantedscale = scale = c.scale;
}

void resizepicture() {
    // The driver sizes its back buffer again only at a swap: one swap, once the X server has the
    // new size, before the back buffer starts to hold the picture.
    if (xdisplay) {
        XSync(xdisplay, False);
        SDL_GL_SwapWindow(window);
    }
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    pictureinwindow = xdisplay && dw == screenwidth && dh == screenheight;
    sdlbackend::resizepicture(screenwidth, screenheight, scale, pictureinwindow);
}

void present() {
    if (pictureinwindow) {
        // One copy of the rectangle around the changed boxes: each copy waits for the X server to
        // take it, and the pixels between them cost it less than the wait.
        rendercache::Box b{0, 0, screenwidth, screenheight};
        if (!mustpresent && !sdlbackend::changedboxes().empty()) {
            b = sdlbackend::changedboxes().front();
            for (const rendercache::Box& c : sdlbackend::changedboxes())
                b = {std::min(b.x0, c.x0), std::min(b.y0, c.y0), std::max(b.x1, c.x1), std::max(b.y1, c.y1)};
        }
        glXCopySubBufferMESA(xdisplay, xwindow, b.x0, screenheight - b.y1, b.x1 - b.x0, b.y1 - b.y0);
    } else {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        sdlbackend::showpicture(dw, dh);
        SDL_GL_SwapWindow(window);
    }
    mustpresent = false;
    static bool settled = false;
    if (!settled) {
        settled = true;
        returnfreememory();
    }
}

}  // namespace

namespace sdlbackend {

void startwindow() {
    keepframememory();
    // Mesa's software renderer, where it is the driver, draws in the loop's own thread: a frame
    // redraws a few small boxes, and waking its drawing threads for them cost more than the
    // drawing (the busy board's loop took a fifth more CPU with them). A user's own setting stays.
    setenv("LP_NUM_THREADS", "0", 0);
    // A compatibility context: the renderer's ARB programs exist only there (see renderer.cpp).
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) windowfailure("cannot create a window");
    context = SDL_GL_CreateContext(window);
    if (!context) windowfailure("cannot create an OpenGL context");
    if (SDL_GL_MakeCurrent(window, context) != 0) windowfailure("cannot use the OpenGL context");
    glewExperimental = GL_TRUE;
    GLenum status = glewInit();
    // Under EGL GLEW reports a missing GLX display although every function pointer was loaded.
    if (status != GLEW_OK && !glGenFramebuffers) {
        std::fprintf(stderr, "nubo platform: cannot load OpenGL functions: %s\n",
                     reinterpret_cast<const char*>(glewGetErrorString(status)));
        std::exit(1);
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    glsetup();
    SDL_SysWMinfo info;
    if (x11window(info)) sdlbackend::watchxerrors(info.info.x11.window);
    watchcovering();
    findcopysubbuffer();
    choosewantedscale();
    ::resizepicture();
}

void presentagain() {
    mustpresent = true;
    // A picture that missed frames waits for the next one, drawn at once.
    if (visible && !stale) present();
}

void windowmessage(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != VisibilityNotify) return;
    covered = message.msg.x11.event.xvisibility.state == VisibilityFullyObscured;
}

float windowscale() { return scale; }

void stopwindow() {
    freepointers();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    context = nullptr, window = nullptr;
}

}  // namespace sdlbackend

namespace plat {

void setwindowscale(float s) { askedscale = s; }

void setwindowtitle(const std::string& text) { title = text; }

void raisewindow() {
    if (!window) return;
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window);
    SDL_RaiseWindow(window);
}

void openwindow(int w, int h) {
    w = std::max(w, 1), h = std::max(h, 1);
    float s = wantedscale;
    int sw = sdlbackend::screensize(w, s), sh = sdlbackend::screensize(h, s);
    SDL_Rect usable;
    int display = SDL_GetWindowDisplayIndex(window);
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        s = sdlbackend::fittingscale(wantedscale, w, h, usable.w, usable.h);
        if (s == 0) s = 1;
        sw = std::min(sdlbackend::screensize(w, s), usable.w), sh = std::min(sdlbackend::screensize(h, s), usable.h);
    }
    if (s != scale) {
        scale = s;
        sdlbackend::scalefonts(scale);
        sdlbackend::scaleimages();
    }
    SDL_SetWindowTitle(window, title.c_str());
    SDL_SetWindowSize(window, sw, sh);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_GetWindowSize(window, &screenwidth, &screenheight);
    const bool whole =
        screenwidth >= sdlbackend::screensize(w, scale) && screenheight >= sdlbackend::screensize(h, scale);
    width = whole ? w : sdlbackend::layoutsize(screenwidth, scale);
    height = whole ? h : sdlbackend::layoutsize(screenheight, scale);
    resizepicture();
    // Shown as soon as its size is known: the first frame, drawn next, reaches it when ready.
    if (!visible) {
        SDL_ShowWindow(window);
        visible = true;
    }
    mustpresent = true;
}

int windowwidth() { return width; }

bool showframe(bool waitvblank) {
    int interval = waitvblank ? 1 : 0;
    if (interval != swapinterval) {
        SDL_GL_SetSwapInterval(interval);
        swapinterval = interval;
    }
    if (!windowshown()) {
        sdlbackend::dropframe();
        stale = mustpresent = true;
        return false;
    }
    bool changed = sdlbackend::renderframe();
    if (visible && (changed || mustpresent)) present();
    stale = false;
    return changed;
}

bool windowshown() {
    return visible && !covered && !(SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

}  // namespace plat
