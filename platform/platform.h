// The one seam between Nubo and the system: every operation the program needs from the window,
// input, sound, files, clock, clipboard and network, as plain functions. Two backends implement it,
// chosen at link time: platform/sdl (SDL2 with its audio, OpenGL, FreeType, libpng, libcurl) for the
// real program and tests/fake_platform for the tests.
//
// Texts are 8-bit: one character per byte, shown as the Latin-1 character of that code. The backend
// converts at its edges (typed text and clipboard arrive as UTF-8 and leave as UTF-8).
// Coordinates are pixels from the top-left corner of the window's drawing area, y downwards.
// The drawing state (colour, alpha, scale, line width, blend, font) persists until changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Handles of loaded resources and open streams; plain values, kept for the whole run.
struct Font {
    int id = -1;
};
struct Image {
    int id = -1;
    int width = 0;
    int height = 0;
};
struct Sound {
    int id = -1;
};
struct Stream {
    int id = 0;  // 0: no stream (could not be opened)
};
inline bool isopen(Stream s) { return s.id != 0; }

// ---- services ------------------------------------------------------------------------------
// Brings up output, image and sound loading, fonts, clipboard, folders, 2D drawing and audio.
// No audio device means silent sounds, not a failure.
void startservices();
// Brings up the files alone, for a run that opens no window and plays no sound (a command on the
// data folder): a write past a file-size limit fails instead of ending the process.
void startfiles();

// ---- window and drawing --------------------------------------------------------------------
// Screen pixels a side per pixel of the program's layout, as a window may be drawn. The program
// always lays out and reads the mouse in layout pixels; only the backend knows the scale.
inline constexpr float scales[] = {1, 1.25f, 1.5f, 1.75f, 2, 2.5f, 3};
// The scale asked for on the command line, one of `scales`; 0 (the default) leaves it to the
// desktop's settings. Before startservices. A window that does not fit on the screen at that scale
// opens at the largest smaller one that fits.
void setwindowscale(float scale);
void setwindowtitle(const std::string& title);  // used by windows opened afterwards
void openwindow(int width, int height);         // windowed, 60 Hz, double-buffered; replaces an open one
int windowwidth();                              // width of the window just opened
void setclearcolour(int r, int g, int b);
void clearframe();  // fills the whole frame with the clear colour
// The drawn frame becomes visible; it stays until the next clear. False when the window's picture
// stayed as it was.
bool showframe(bool waitvblank);
// False while nobody can see the window: minimized, unmapped, hidden, or wholly covered where the
// system tells. Its frames then draw nothing (showframe lets them go and answers false); the first
// frame once it shows again brings the whole window up to date.
bool windowshown();
void setcolour(int r, int g, int b);  // each channel clamped to 0..255; multiplies images and text
void setalpha(float alpha);           // 0..1
void setscale(float x, float y);      // texts and images, about their top-left corner
void setlinewidth(float width);
void setblendalpha();
void setfont(Font font);
void fillrect(float x, float y, float w, float h);
void drawline(float x1, float y1, float x2, float y2);  // last pixel included
void drawimage(Image image, float x, float y);          // top-left corner at (x, y)
void drawtext(const std::string& text, float x, float y);
int textwidth(const std::string& text);  // in the current font, unscaled

// ---- embedded resources (looked up by name, e.g. "mono.dll", "inseri.png") -----------------
Font loadfont(const std::string& name, int pixels);  // smoothed
Image loadimage(const std::string& name);            // without alpha channel, pure black is transparent
Sound loadsound(const std::string& name);            // no looping
void playsound(Sound sound);                         // on a free channel, overlapping, never waits

// ---- input (changes only in pollsystem and flushmouse) -------------------------------------
bool pollsystem();  // true when any input or window event came
// For a program with nothing to do until then: sleeps until input arrives or `ms` pass, and
// collects it as pollsystem does.
bool waitinput(int ms);
bool quitrequested();
// From any thread: a waitinput under way returns, as if input had come.
void wakeloop();
// Brings the window to the front, out of a minimized state, as the desktop allows.
void raisewindow();
int mousex();
int mousey();
bool mousehit(int button);   // 1 left, 2 right: pressed since the last query for that button
bool mousedown(int button);  // held now
int wheel();                 // counts wheel steps; a step away from the user raises it
void flushmouse();           // polls, then forgets pending presses, releases held buttons, wheel = 0
bool keyhit(int code);       // pressed since the last query for that key
bool keydown(int code);      // held now
// As keyhit, but says which modifiers were held at that press (modshift | modctrl), -1 when not
// pressed: a quick Ctrl+Z may be over, Ctrl released, before the program asks.
int keyhitmods(int code);
constexpr int modshift = 1, modctrl = 2, modalt = 4;
// The next typed character code (8 backspace, 9 Tab, 10 Ctrl+Enter, 11 Shift+Tab, 13 Enter), 0 when
// none: in the order typed, so a field knows where a Tab or Ctrl+Enter fell among the letters, and
// which way a Tab went once Shift is up again.
int nextchar();
// The paths of the next drop of files on the window, in the order they came, taken once; empty
// when no drop waits. A drop of several files comes whole, once it is complete. The paths are the
// system's bytes, as the file operations take them; a dropped text naming .ics files counts as a
// drop of them, any other dropped text is ignored.
std::vector<std::string> droppedfiles();

// The pointer's shape over the window, the desktop's own: what a press there would do. Set each
// pass; only a change reaches the desktop.
enum class Puntatore { freccia, sposta, allunga, riga };  // arrow; move any way; stretch sideways; up and down
void setpointer(Puntatore p);

// Key codes the program asks for.
constexpr int kleft = 37, kup = 38, kright = 39, kdown = 40, kinsert = 45, kdelete = 46;
constexpr int kf1 = 112, kf2 = 113, kf3 = 114;
constexpr int kshift = 16, kctrl = 17, kalt = 18, kescape = 27, kreturn = 13;  // either Shift, Ctrl, Alt
constexpr int ktab = 9, kpageup = 33, kpagedown = 34, kend = 35, khome = 36, kmenu = 93, kf10 = 121;
constexpr int kslash = 191;  // the key of '/' on a US keyboard
// Letters are their capitals' codes, 'A'..'Z'.

// ---- clock and chance ----------------------------------------------------------------------
int64_t millisecs();  // only grows; 64 bits, so a window left open for months never wraps
void sleepms(int ms);
int randomint(int lo, int hi);  // lo..hi inclusive, each equally likely
std::string datetext();         // today's local date as "%d %b %Y", e.g. "09 Dec 2025"
// Now, as seconds since 1 January 1970 UTC: the moment a change is stamped with.
int64_t epochseconds();
// The local calendar date of a moment given in seconds since 1 January 1970 UTC, in the user's
// time zone.
void localdate(int64_t seconds, int& year, int& month, int& day);
// The local time of day of such a moment.
void localclock(int64_t seconds, int& hour, int& minute);
// The moment (seconds since 1970 UTC) the user's clock shows the local date and time given; in a
// summer-time change's gap or overlap, one of the moments near it.
int64_t localmoment(int year, int month, int day, int hour, int minute, int second);
// The first moment of the local day after that of `seconds` (as seconds since 1970 UTC), summer
// time changes included: when the day turns.
int64_t nextmidnight(int64_t seconds);

// ---- files: every "\" in a path is turned into "/" -------------------------------------------
std::string appsupportfolder();             // no trailing separator
int filetype(const std::string& path);      // 0 nothing, 1 file, 2 folder, 3 something else (FIFO, device)
bool privatefile(const std::string& path);  // it exists, is the user's, and no one else may read or write it
bool createfolder(const std::string& path);
bool createemptyfile(const std::string& path);  // replaces any file there
bool deletefile(const std::string& path);
bool renamefile(const std::string& from, const std::string& to);  // replaces `to` atomically
bool copyfile(const std::string& from, const std::string& to);
bool syncfolder(const std::string& path);  // makes renames and creations in the folder durable
// The file a path finally names when it is a symbolic link (followed link by link), else the path;
// a save writes beside that file, so a sheet file linked into another folder stays a link.
std::string linktarget(const std::string& path);
bool samefolder(const std::string& a, const std::string& b);  // both paths name one folder on disk
// The path from the root: a relative one is taken from the current folder (a path kept for later
// must not depend on where the program was started).
std::string fullpath(const std::string& path);
// Reads a whole regular file (or a link to one) of at most `limit` bytes into `bytes`. Returns
// 1 read, 0 nothing there, -1 not a regular file (never opened for long: a FIFO or device is refused
// at once), -2 larger than `limit`, -3 cannot be read.
int readfile(const std::string& path, size_t limit, std::string& bytes);
// Takes the data folder's lock for the rest of the run: 1 taken, 0 held by another running copy,
// -1 no lock can be made there (the folder is not writable). A lock left by a process that has
// ended does not count.
int lockfolder(const std::string& path);
// Waits at most `waitms` (0: not at all) until no other process holds the lock on `path` (a file,
// made when missing), then holds it until releaselock: for a step two processes must not take
// together. -1 when another still holds it, 0 when no lock can be made there.
int holdlock(const std::string& path, int waitms);
void releaselock(int handle);
Stream openread(const std::string& path);   // no stream when it cannot be opened
Stream openwrite(const std::string& path);  // on an empty file
// On a new file beside `path` under a fresh name nobody else can have chosen (never an existing
// file or link there); its name goes to `temporary`, to be renamed over `path` once written.
Stream openwritebeside(const std::string& path, std::string& temporary);
bool endofstream(Stream stream);
std::string readline(Stream stream);                     // bytes up to LF, a zero byte or the end; CR dropped
bool writeline(Stream stream, const std::string& text);  // the bytes, then CR LF
bool closestream(Stream stream);  // a written file is complete and on disk; false when anything failed

// ---- network -------------------------------------------------------------------------------
// HTTP GET of http://host/path with connect and read timeouts; the body as a read stream, or no
// stream when the server cannot be reached.
Stream httpget(const std::string& host, const std::string& path);
void openaddress(const std::string& address);  // in the user's browser

// ---- clipboard -----------------------------------------------------------------------------
void openclipboard();
std::string getclipboard();  // 8-bit codes; characters above 255 are dropped
void setclipboard(const std::string& text);

// ---- console and end -----------------------------------------------------------------------
void consoleline(const std::string& text);  // one line on standard output; control bytes as "?"
void consoletext(const std::string& text);  // the bytes as they are on standard output
void errorline(const std::string& text);    // one line on standard error; control bytes as "?"
[[noreturn]] void endprogram(int status);   // at once; 0 for a normal end, 1 after a failure
// What the program runs before an end it did not ask for: when the backend must end the process
// at once (the display's connection is lost), it calls `save` first, then ends with status 1.
// `save` must not draw, sleep or read input: the window is gone by then.
void onemergencyend(void (*save)());

}  // namespace plat
