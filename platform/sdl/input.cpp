// Input of platform/platform.h. A "hit" is remembered from the press until the program asks for it;
// "down" follows the press and the release. Typed characters wait in a ring buffer: UTF-8 text
// input becomes Latin-1 codes (others are dropped); Backspace and Return arrive as 8 and 13. The
// pointer is kept in layout pixels: the one whose screen pixels hold the pointer's. Files dropped
// wait by drop until the program takes them.
#include "platform/sdl/input.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/platform.h"
#include "platform/sdl/clock.h"
#include "platform/sdl/scale.h"
#include "platform/sdl/sound.h"
#include "platform/sdl/utf8.h"
#include "platform/sdl/window.h"

namespace {

// Set by SDL_QUIT or by a window close event; only resetinput clears it.
bool quit = false;
int pointerx = 0, pointery = 0;
// Index 0 goes unused, so the program's button numbers 1..3 index the arrays directly.
std::array<bool, 4> buttonhit{}, buttondown{};  // 1 left, 2 right, 3 middle
// Summed over all wheel events until flushmouse or resetinput; wheel() reads it without clearing
// it.
int wheelsteps = 0;
// A hit is set at a press that is not a repeat and cleared only when keyhit reads it; down follows
// press and release.
std::array<bool, 256> keyhits{}, keysdown{};
std::array<int, 256> keymods{};  // plat::modshift | plat::modctrl held at the last press

// Typed characters not yet taken; when the program falls that far behind, new ones are dropped.
constexpr int kqueuesize = 1 << 14;
std::array<unsigned char, kqueuesize> typed{};
// typedhead is the oldest character waiting and typedcount how many wait; the next free slot is
// (head + count) mod size, so head 16383 with count 2 writes at slot 1.
int typedhead = 0, typedcount = 0;

void pushchar(int code) {
    // When the ring is full the new character is dropped and the waiting ones are kept.
    if (typedcount == kqueuesize) return;
    typed[static_cast<std::size_t>((typedhead + typedcount) % kqueuesize)] = static_cast<unsigned char>(code);
    typedcount++;
}

// Other buttons, such as the extra side buttons, give 0, and handleevent then only moves the
// pointer.
int programbutton(Uint8 sdlbutton) {
    switch (sdlbutton) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 3;
        default: return 0;
    }
}

void taketext(const char* text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    // The text ends at its zero byte, but the scan never goes past SDL's fixed buffer size.
    std::size_t n = 0;
    while (n < SDL_TEXTINPUTEVENT_TEXT_SIZE && s[n]) n++;
    std::size_t i = 0;
    while (i < n) {
        std::uint32_t cp = 0;
        std::size_t len = sdlbackend::decodeutf8(s + i, n - i, cp);
        // A byte that does not start valid UTF-8 is taken as Latin-1: a lone 0xE9 gives code 233.
        if (len == 0) cp = s[i], len = 1;  // not UTF-8: the byte itself
        // Code points outside 32..255 are dropped, so a typed U+20AC never reaches the program.
        if (cp >= 32 && cp <= 255) pushchar(static_cast<int>(cp));
        i += len;
    }
}

// Codes index the 256-entry arrays; programkey's -1 falls outside and is ignored.
bool validkey(int code) { return code >= 0 && code < 256; }

sdlbackend::Drops drops;

int hexdigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A file:// address's path with its %XX as bytes; a % not followed by two hex digits stays.
std::string addresspath(const std::string& address) {
    const std::string rest = address.substr(7);
    const std::size_t slash = rest.find('/');  // after the host, usually none or "localhost"
    if (slash == std::string::npos) return "";
    std::string path;
    for (std::size_t i = slash; i < rest.size(); i++) {
        // A % counts only when two characters follow it and both are hex: "%20" becomes a space,
        // while a "%2" at the end stays as it is.
        const int hi = rest[i] == '%' && i + 2 < rest.size() ? hexdigit(rest[i + 1]) : -1;
        const int lo = hi >= 0 ? hexdigit(rest[i + 2]) : -1;
        if (lo >= 0) {
            path += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            path += rest[i];
        }
    }
    return path;
}

// Compared in lower case, so "X.ICS" counts.
bool endsics(const std::string& path) {
    if (path.size() < 4) return false;
    std::string end = path.substr(path.size() - 4);
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".ics";
}

void pointer(int x, int y) {
    const float scale = sdlbackend::windowscale();
    // Window coordinates become layout pixels at the scale in force now.
    pointerx = sdlbackend::layoutpixel(x, scale), pointery = sdlbackend::layoutpixel(y, scale);
}

}  // namespace

namespace sdlbackend {

// One entry a line, split at newline characters. Spaces, tabs and carriage returns are trimmed so
// that CRLF lists work. A last line without a newline still counts.
std::vector<std::string> icsnamed(const std::string& text) {
    std::vector<std::string> paths;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t first = line.find_first_not_of(" \t\r"), last = line.find_last_not_of(" \t\r");
        if (first == std::string::npos) continue;
        line = line.substr(first, last - first + 1);
        // rfind with position 0 is a prefix test.
        const std::string path = line.rfind("file://", 0) == 0 ? addresspath(line) : line;
        // A zero byte would cut the path short where the system reads it: another file.
        if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos || !endsics(path)) continue;
        paths.push_back(path);
    }
    return paths;
}

void takedrop(Drops& d, Uint32 type, const char* text) {
    // Only a drop with files becomes an entry, so droppedfiles never hands out an empty drop.
    const auto complete = [&d] {
        if (!d.current.empty()) d.complete.push_back(std::move(d.current));
        d.current.clear();
    };
    switch (type) {
        // Files of an earlier drop whose SDL_DROPCOMPLETE never arrived are moved out before the
        // new drop starts.
        case SDL_DROPBEGIN: complete(); break;  // one whose end never came is complete
        case SDL_DROPFILE:
            if (text && *text) d.current.emplace_back(text);
            break;
        case SDL_DROPTEXT:
            if (text)
                for (std::string& p : icsnamed(text)) d.current.push_back(std::move(p));
            break;
        case SDL_DROPCOMPLETE: complete(); break;
        default: break;
    }
}

int programkey(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT: return plat::kleft;
        case SDLK_UP: return plat::kup;
        case SDLK_RIGHT: return plat::kright;
        case SDLK_DOWN: return plat::kdown;
        case SDLK_INSERT: return plat::kinsert;
        case SDLK_DELETE: return plat::kdelete;
        case SDLK_F1: return plat::kf1;
        case SDLK_F2: return plat::kf2;
        case SDLK_F3: return plat::kf3;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return plat::kshift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return plat::kctrl;
        case SDLK_LALT:
        case SDLK_RALT: return plat::kalt;
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return 13;
        case SDLK_ESCAPE: return 27;
        case SDLK_SPACE: return 32;
        case SDLK_PAGEUP: return 33;
        case SDLK_PAGEDOWN: return 34;
        case SDLK_END: return 35;
        case SDLK_HOME: return 36;
        case SDLK_SLASH: return plat::kslash;
        case SDLK_APPLICATION:
        case SDLK_MENU: return plat::kmenu;
        default: break;
    }
    // Digits map to 48..57 and letters to upper case 65..90, whatever the shift state.
    if (key >= SDLK_0 && key <= SDLK_9) return 48 + (key - SDLK_0);
    if (key >= SDLK_a && key <= SDLK_z) return 65 + (key - SDLK_a);
    // SDL's F4..F12 keycodes run in order, so F4 maps to 115 and F12 to 123.
    if (key >= SDLK_F4 && key <= SDLK_F12) return 115 + (key - SDLK_F4);
    return -1;
}

bool handleevent(const SDL_Event& e) {
    // Events the clock takes are not input and never ask for the picture again.
    if (takeclockevent(e.type)) return false;
    switch (e.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
            // Returns at once; pollsystem gathers these so that the picture is presented again
            // only once, however many exposures came.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) return true;
            break;
        case SDL_MOUSEMOTION: pointer(e.motion.x, e.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The pointer moves even for buttons the program does not know.
            pointer(e.button.x, e.button.y);
            int b = programbutton(e.button.button);
            if (b == 0) break;
            bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
            // A release does not clear a hit, so a press and a release that both arrive between
            // two reads still count as one hit.
            if (pressed) buttonhit[static_cast<std::size_t>(b)] = true;
            buttondown[static_cast<std::size_t>(b)] = pressed;
            break;
        }
        case SDL_MOUSEWHEEL: {
            int steps = e.wheel.y;
            // Flipped wheels are negated so that a step means the same turn of the wheel under
            // either scrolling setting.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            wheelsteps += steps;
            break;
        }
        case SDL_KEYDOWN: {
            SDL_Keycode key = e.key.keysym.sym;
            // These keys go into the typed queue here, in event order with the SDL_TEXTINPUT
            // characters. Shift+Tab gives 11 and Ctrl+Enter gives 10.
            if (key == SDLK_BACKSPACE) pushchar(8);
            // Shift+Tab and Ctrl+Enter are codes of their own, so they keep their place among the
            // typed characters.
            if (key == SDLK_TAB) pushchar((e.key.keysym.mod & KMOD_SHIFT) ? 11 : 9);
            if (key == SDLK_RETURN || key == SDLK_KP_ENTER) pushchar((e.key.keysym.mod & KMOD_CTRL) ? 10 : 13);
            int code = programkey(key);
            if (validkey(code)) {
                // A key repeat keeps the key down but makes no new hit and leaves its modifiers as
                // they were at the press.
                if (!e.key.repeat) {
                    keyhits[static_cast<std::size_t>(code)] = true;
                    const Uint16 mod = e.key.keysym.mod;
                    keymods[static_cast<std::size_t>(code)] = ((mod & KMOD_SHIFT) ? plat::modshift : 0) |
                                                              ((mod & KMOD_CTRL) ? plat::modctrl : 0) |
                                                              ((mod & KMOD_ALT) ? plat::modalt : 0);
                }
                keysdown[static_cast<std::size_t>(code)] = true;
            }
            break;
        }
        case SDL_KEYUP: {
            int code = programkey(e.key.keysym.sym);
            // A release leaves any hit not yet read.
            if (validkey(code)) keysdown[static_cast<std::size_t>(code)] = false;
            break;
        }
        case SDL_TEXTINPUT: taketext(e.text.text); break;
        case SDL_SYSWMEVENT: sdlbackend::windowmessage(*e.syswm.msg); break;
        case SDL_DROPBEGIN:
        case SDL_DROPFILE:
        case SDL_DROPTEXT:
        case SDL_DROPCOMPLETE:
            takedrop(drops, e.type, e.drop.file);
            // SDL leaves drop.file for the receiver to free; takedrop has made its own copies by
            // then.
            SDL_free(e.drop.file);
            break;
        default: break;
    }
    return false;
}

namespace {
// 0 means not registered, and wakeloop checks for it.
Uint32 woken = 0;  // the event type of plat::wakeloop, once registered
}  // namespace

void startwaking() {
    const Uint32 type = SDL_RegisterEvents(1);
    // SDL_RegisterEvents gives (Uint32)-1 when no event types are left; woken then stays 0 and
    // wakeloop does nothing.
    if (type != static_cast<Uint32>(-1)) woken = type;
}

void resetinput() {
    quit = false;
    pointerx = pointery = 0;
    buttonhit.fill(false), buttondown.fill(false);
    wheelsteps = 0;
    keyhits.fill(false), keysdown.fill(false);
    typedhead = typedcount = 0;
    drops = Drops{};
}

}  // namespace sdlbackend

namespace plat {

bool pollsystem() {
    SDL_Event e;
    // Uncovering is gathered over the whole queue so that presentagain runs at most once for each
    // poll.
    bool found = false, uncovered = false;
    while (SDL_PollEvent(&e)) {
        found = true;
        if (sdlbackend::handleevent(e)) uncovered = true;
    }
    if (uncovered) sdlbackend::presentagain();
    return found;
}

bool waitinput(int ms) {
    // An open audio device wakes the process for every buffer, even in silence.
    if (!sdlbackend::restaudio()) ms = std::min(ms, 100);
    SDL_Event e;
    // No event before the timeout: nothing is taken and the answer is false.
    if (!SDL_WaitEventTimeout(&e, ms)) return false;
    if (sdlbackend::handleevent(e)) sdlbackend::presentagain();
    // The rest of the queue is drained so that one call takes everything pending.
    pollsystem();
    return true;
}

bool quitrequested() { return quit; }

std::vector<std::string> droppedfiles() {
    if (drops.complete.empty()) return {};
    // One drop's files for each call, oldest drop first.
    std::vector<std::string> files = std::move(drops.complete.front());
    drops.complete.pop_front();
    return files;
}

void wakeloop() {
    if (sdlbackend::woken == 0) return;
    SDL_Event e{};
    e.type = sdlbackend::woken;
    SDL_PushEvent(&e);
}
int mousex() { return pointerx; }
int mousey() { return pointery; }

bool mousehit(int button) {
    if (button < 1 || button > 3) return false;
    // Reading clears the hit, so a second call returns false until the next press.
    bool hit = buttonhit[static_cast<std::size_t>(button)];
    buttonhit[static_cast<std::size_t>(button)] = false;
    return hit;
}

bool mousedown(int button) { return button >= 1 && button <= 3 && buttondown[static_cast<std::size_t>(button)]; }

int wheel() { return wheelsteps; }

void flushmouse() {
    // Events still queued are taken first, so presses already waiting are forgotten too.
    pollsystem();
    buttonhit.fill(false);
    buttondown.fill(false);
    wheelsteps = 0;
}

bool keyhit(int code) {
    if (!validkey(code)) return false;
    bool hit = keyhits[static_cast<std::size_t>(code)];
    keyhits[static_cast<std::size_t>(code)] = false;
    return hit;
}

bool keydown(int code) { return validkey(code) && keysdown[static_cast<std::size_t>(code)]; }

// Consumes the hit like keyhit; -1 when there was none, else the modifiers held at that press.
int keyhitmods(int code) { return keyhit(code) ? keymods[static_cast<std::size_t>(code)] : -1; }

int nextchar() {
    // 0 means nothing waits; no character in the queue is 0, since every pushed code is 8 or more.
    if (typedcount == 0) return 0;
    int code = typed[static_cast<std::size_t>(typedhead)];
    typedhead = (typedhead + 1) % kqueuesize;
    typedcount--;
    return code;
}

}  // namespace plat
