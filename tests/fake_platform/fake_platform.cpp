// The fake backend: every plat:: operation on recorded, scripted state (see fake.h).
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <map>
#include <set>

#include "platform/embedded.h"
#include "platform/platform.h"
#include "platform/posix_files.h"
#include "platform/printed_lines.h"
#include "platform/render_cache.h"
#include "tests/fake_platform/fake.h"

namespace {

// The whole fake machine lives in one value, so reset can start a new machine with State{}. The
// file-stream records further down sit outside it and are cleared on their own.
struct State {
    std::string root;
    std::vector<fake::Call> calls;
    fake::Call pen;  // current drawing state
    std::string title;
    // screenwidth starts very large so that openwindow keeps the width it is asked for until a
    // test narrows the screen.
    int windowopens = 0, width = 0, height = 0, screenwidth = 100000, raised = 0;
    bool shown = true;
    int clearr = 0, clearg = 0, clearb = 0;
    bool quit = false;
    void (*emergencysave)() = nullptr;
    int mx = 0, my = 0, wheel = 0;
    plat::Puntatore pointer = plat::Puntatore::freccia;
    std::set<int> buttonhits, buttonsheld, keyhits, keysheld;
    // keyhitmods reads this and hitkey writes it. Only the latest hit of each key is kept.
    std::map<int, int> keymods;  // modifiers held at each key's last hit
    std::deque<int> typed;
    std::deque<std::vector<std::string>> drops;  // complete drops of files, oldest first
    int64_t clock = 0;
    std::deque<int> randoms;
    std::string date = "11 Dec 2026";
    int utcoffset = 0;
    int64_t epoch = 1797163200;  // 2026-12-13 12:00 UTC
    bool corre = false;          // the wall clock runs with `clock` from `epoch` at `clock0`
    // The fake clock reading at which epoch held. While corre is set, epochseconds adds the whole
    // seconds elapsed since then.
    int64_t clock0 = 0;
    std::vector<std::string> fonts;  // "name@size" by id
    std::vector<std::string> images;
    std::vector<std::string> soundnames, played;
    std::string clipboard;
    std::vector<std::string> urls, console, errors, requests;
    std::map<std::string, std::optional<std::string>> http;
    int killafter = -1, changes = 0;
    std::string failpart;
    std::string unreadablepart;
    bool recording = true;
    // What the real renderer would redraw: the same cache, fed each call's bounds and state.
    rendercache::Cache cache;
    // What the last shown frame redrew, kept for fake::redrawn. It is emptied when a frame is
    // shown while the window is hidden.
    std::vector<rendercache::Box> redrawn;
    // Keyed by cell. showframe compares each unsettled cell's hash with the one stored here to
    // decide whether to settle it.
    std::map<int, std::uint64_t> drawnover;  // cells drawn over, by the hash drawn there last
    std::vector<int64_t> waits;
    // fake::letwaitsrun swaps this between 30 and INT64_MAX.
    int64_t waitcut = 30;  // a wait for input ends after this long at most: then the input "came"
};

// The single state that every fake:: and plat:: function here reads and writes. Unlike the fake
// network, nothing here takes a lock.
State s;

// Reads the number after '@' in the pen's "name@size" font. With no font set, the size is 10. For
// example, "Sans@16" gives 16.
int textsize() {
    size_t at = s.pen.font.find('@');
    return at == std::string::npos ? 10 : std::atoi(s.pen.font.c_str() + at + 1);
}

// The pixels a call may touch and how, as the real renderer tells its cache. Reads the pen in
// place: benchmarks count this backend's allocations too.
void cachecall(const std::string& op, float x, float y, float w, float h, const std::string& what) {
    using rendercache::Ink;
    // Taken by reference and not copied, so feeding the cache allocates nothing for the pen.
    const fake::Call& p = s.pen;
    // By default a call covers its rectangle from x,y to x+w,y+h. The branches below reshape that
    // box for lines, images and text.
    float x0 = x, y0 = y, x1 = x + w, y1 = y + h;
    Ink ink = p.alpha >= 1 ? Ink::cover : Ink::blend;
    if (op == "line") {
        // A line's box spans both of its end points, widened by half the line width plus one. For
        // example, width 2 from (10,5) to (4,20) gives half 2 and the box x 2..12, y 3..22.
        const float half = p.linewidth / 2 + 1;
        x0 = std::min(x, w) - half, x1 = std::max(x, w) + half;
        y0 = std::min(y, h) - half, y1 = std::max(y, h) + half;
        ink = p.alpha >= 1 ? Ink::solid : Ink::blend;
    } else if (op == "image") {
        // An image's box is scaled by the pen's sx and sy, and an image always blends, whatever
        // the alpha.
        x1 = x + w * p.sx, y1 = y + h * p.sy;
        ink = Ink::blend;
    } else if (op == "text") {
        // This matches textwidth: the characters times the size divided by 2, in integers, before
        // scaling. "abc" at size 10 gives 15, so x1 is x+15·sx and y1 is y+10·sy.
        x1 = x + static_cast<float>(what.size() * textsize() / 2) * p.sx;
        y1 = y + static_cast<float>(textsize()) * p.sy;
        ink = Ink::blend;
    }
    // The hash covers the raw arguments and the whole pen, then chains in op, the text or image
    // name, and the font. Any change to these gives a new hash for the cache's cells.
    const float state[] = {
        x,       y,    w,    h,          static_cast<float>(p.r), static_cast<float>(p.g), static_cast<float>(p.b),
        p.alpha, p.sx, p.sy, p.linewidth};
    std::uint64_t hash = rendercache::hashbytes(state, sizeof state);
    hash = rendercache::hashbytes(op.data(), op.size(), hash);
    hash = rendercache::hashbytes(what.data(), what.size(), hash);
    s.cache.add(x0, y0, x1, y1, rendercache::hashbytes(p.font.data(), p.font.size(), hash), ink);
}

// clear and show never reach cachecall: clearframe clears the cache itself, and showframe finishes
// the frame. The cache is fed even when recording is off, so redrawn stays correct in benchmarks.
void record(const std::string& op, float x, float y, float w = 0, float h = 0, const std::string& what = "") {
    if (op != "clear" && op != "show") cachecall(op, x, y, w, h, what);
    if (!s.recording) return;
    // The recorded call starts as a copy of the pen, so it keeps the colour, alpha, scale, width
    // and font that were in force at this moment.
    fake::Call c = s.pen;
    c.op = op;
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = h;
    c.what = what;
    s.calls.push_back(c);
}

int clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// A changing file operation is allowed unless the simulated process has died or the path refuses.
bool mayChange(const std::string& path) {
    // Every attempt is counted, refused ones included, so the count keeps rising after a kill.
    // After killfilechangesafter(2) at count 5, killafter is 7: changes 6 and 7 go through and 8
    // onward fail.
    s.changes++;
    if (s.killafter >= 0 && s.changes > s.killafter) return false;
    // An empty failpart refuses nothing.
    if (!s.failpart.empty() && path.find(s.failpart) != std::string::npos) return false;
    return true;
}

// Only nonzero stream ids are stored here. The path is used to match fullpart in writeline, and an
// entry marks a stream whose close counts as a change.
std::map<int, std::string> writestreams;  // open written files by stream id
std::set<int> failedstreams;              // written files that lost a line
std::string fullpart;                     // written files whose lines fail, as on a full disk

}  // namespace

namespace fake {

// The previous test's folder is deleted with its contents before the state is replaced, so each
// test starts with files that no earlier test touched.
void reset() {
    if (!s.root.empty()) std::filesystem::remove_all(s.root);
    posixfiles::unlockfolder();
    s = State{};
    writestreams.clear();
    failedstreams.clear();
    fullpart.clear();
    // TMPDIR lets long runs put their many small saves on a memory file system.
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp fills in the XXXXXX in place, so it needs the writable buffer that tmpl.data()
    // gives.
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/nubo-test-XXXXXX";
    char* dir = mkdtemp(tmpl.data());
    // Without a data root no file test can run, so a failed mkdtemp ends the whole run.
    if (!dir) std::abort();
    s.root = dir;
    s.clock = 1000;  // a running clock never reads 0
}
std::string root() { return s.root; }
std::vector<Call>& calls() { return s.calls; }
std::vector<Call> callsof(const std::string& op) {
    std::vector<Call> out;
    for (const Call& c : s.calls)
        if (c.op == op) out.push_back(c);
    return out;
}
void clearcalls() { s.calls.clear(); }
const std::vector<rendercache::Box>& redrawn() { return s.redrawn; }
std::vector<int64_t>& waits() { return s.waits; }
// INT64_MAX makes the cap in waitinput never bind, so each wait moves the clock by the full time
// asked.
void letwaitsrun(bool on) { s.waitcut = on ? INT64_MAX : 30; }
void setrecording(bool on) { s.recording = on; }
int timesraised() { return s.raised; }
plat::Puntatore pointer() { return s.pointer; }

int windowopens() { return s.windowopens; }
std::string title() { return s.title; }
int windowheight() { return s.height; }
void setscreenwidth(int width) { s.screenwidth = width; }
void setwindowshown(bool shown) { s.shown = shown; }
void setmouse(int x, int y) {
    s.mx = x;
    s.my = y;
}
void press(int button) {
    s.buttonhits.insert(button);
    s.buttonsheld.insert(button);
}
void release(int button) { s.buttonsheld.erase(button); }
void click(int button) { s.buttonhits.insert(button); }
void movewheel(int steps) { s.wheel += steps; }
// A hit remembers the modifiers held at that moment, as a key event carries them.
void hitkey(int code) {
    s.keyhits.insert(code);
    // Holds a bitmask of the modifiers held at the hit. presskey calls this before inserting the
    // key into keysheld, so pressing Shift alone does not record modshift for its own hit.
    s.keymods[code] = (s.keysheld.count(plat::kshift) ? plat::modshift : 0) |
                      (s.keysheld.count(plat::kctrl) ? plat::modctrl : 0) |
                      (s.keysheld.count(plat::kalt) ? plat::modalt : 0);
}
void presskey(int code) {
    hitkey(code);
    s.keysheld.insert(code);
}
void releasekey(int code) { s.keysheld.erase(code); }
void type(const std::string& codes) {
    // A Tab typed with Shift held is Shift+Tab's code, as the real backend makes it.
    for (unsigned char c : codes) s.typed.push_back(c == '\t' && s.keysheld.count(plat::kshift) ? 11 : c);
}
void typecode(int code) { s.typed.push_back(code); }
void drop(std::vector<std::string> paths) { s.drops.push_back(std::move(paths)); }
void requestquit() { s.quit = true; }
// The program's emergency save runs first, then the throw ends the program's run with status 1.
// With no save registered, only the throw happens.
[[noreturn]] void losedisplay() {
    if (s.emergencysave) s.emergencysave();
    throw Ended{1};
}
// Only the process's own state is cleared. The files on disk, the clipboard, the date and the
// scripted HTTP answers and random numbers stay. The emergency save must be registered again by
// the new process.
void newprocess() {
    s.quit = false;
    s.emergencysave = nullptr;
    s.buttonhits.clear();
    s.buttonsheld.clear();
    s.keyhits.clear();
    s.keysheld.clear();
    s.keymods.clear();
    s.typed.clear();
    s.drops.clear();
    s.wheel = 0;
    // A running wall clock goes on across the restart.
    if (s.corre) {
        // The elapsed whole seconds are moved into epoch before the clock restarts. For example,
        // clock0 1000 and clock 6500 add 5 to epoch, and clock0 and clock are then both 1000, so
        // epochseconds reads the same across the restart, dropping the leftover 500 ms.
        s.epoch += (s.clock - s.clock0) / 1000;
        s.clock0 = 1000;
    }
    s.clock = 1000;
}
void advance(int64_t ms) { s.clock += ms; }
int64_t now() { return s.clock; }
// Values are appended to the queue, not replacing it, and randomint takes them oldest first.
void queuerandom(std::vector<int> values) {
    for (int v : values) s.randoms.push_back(v);
}
void setdate(const std::string& text) { s.date = text; }
void setutcoffset(int seconds) { s.utcoffset = seconds; }
void setepoch(int64_t seconds) { s.epoch = seconds; }
// The wall clock starts from the fake clock's current reading, so time advanced earlier does not
// count.
void runclock(int64_t seconds) {
    s.corre = true;
    s.epoch = seconds;
    s.clock0 = s.clock;
}
std::vector<std::string>& sounds() { return s.played; }
std::string& clipboard() { return s.clipboard; }
std::vector<std::string>& openedaddresses() { return s.urls; }
std::vector<std::string>& consolelines() { return s.console; }
std::vector<std::string>& errorlines() { return s.errors; }
// The key is host and path joined. httpget looks up that key first and then the path alone, which
// is how an entry set with an empty host answers for any host.
void sethttp(const std::string& host, const std::string& path, std::optional<std::string> body) {
    s.http[host + path] = std::move(body);
}
std::vector<std::string>& httprequests() { return s.requests; }
// The limit counts from the changes made so far. Any negative n gives -1, which lifts the kill.
void killfilechangesafter(int n) { s.killafter = n < 0 ? -1 : s.changes + n; }
int filechanges() { return s.changes; }
void failwritesto(const std::string& part) { s.failpart = part; }
void failreadsof(const std::string& part) { s.unreadablepart = part; }
void fillthedisk(const std::string& part) { fullpart = part; }

}  // namespace fake

namespace plat {

void startservices() { posixfiles::prepare(); }
void startfiles() { posixfiles::prepare(); }

// The fake draws at scale 1 whatever is asked: its calls are in layout pixels, as the program's are.
void setwindowscale(float) {}
void setwindowtitle(const std::string& title) { s.title = title; }
// The width is capped at the screen width, and the render cache is resized to the window's final
// size.
void openwindow(int width, int height) {
    s.windowopens++;
    s.width = width < s.screenwidth ? width : s.screenwidth;
    s.height = height;
    s.cache.resize(s.width, s.height);
}
int windowwidth() { return s.width; }
bool windowshown() { return s.shown; }
void setclearcolour(int r, int g, int b) {
    s.clearr = clamp255(r);
    s.clearg = clamp255(g);
    s.clearb = clamp255(b);
}
// The clear is recorded in the clear colour, and then the drawing colour is restored. The cache
// gets the colour packed as 0xRRGGBB: (255,128,0) gives 0xFF8000.
void clearframe() {
    fake::Call keep = s.pen;
    s.pen.r = s.clearr;
    s.pen.g = s.clearg;
    s.pen.b = s.clearb;
    record("clear", 0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
    s.pen = keep;
    s.cache.clear(static_cast<std::uint32_t>(s.clearr << 16 | s.clearg << 8 | s.clearb));
}
bool showframe(bool waitvblank) {
    record("show", 0, 0);
    // record pushed the "show" call only when recording is on, so back() is that call only then.
    if (s.recording) s.calls.back().waitvblank = waitvblank;
    if (!s.shown) {
        // As the real backend: the frame goes undrawn and the cache still knows the picture shown last.
        s.redrawn.clear();
        s.cache.startframe();
        return false;
    }
    s.redrawn = s.cache.finish();
    // No pixels here: a cell drawn over with the same see-through drawing a second time counts as
    // settled, as the real renderer finds once blending stops changing its pixels.
    for (const rendercache::Cache::Unsettled& u : s.cache.unsettled()) {
        auto it = s.drawnover.find(u.cell);
        if (it != s.drawnover.end() && it->second == u.hash)
            s.cache.settle(u.cell);
        else
            s.drawnover[u.cell] = u.hash;
    }
    // A new frame starts after each show, whether the window was shown or not.
    s.cache.startframe();
    // Returns true only when the frame redrew at least one box.
    return !s.redrawn.empty();
}
void setcolour(int r, int g, int b) {
    s.pen.r = clamp255(r);
    s.pen.g = clamp255(g);
    s.pen.b = clamp255(b);
}
void setalpha(float alpha) { s.pen.alpha = alpha; }
void setscale(float x, float y) {
    s.pen.sx = x;
    s.pen.sy = y;
}
void setlinewidth(float width) { s.pen.linewidth = width; }
void setblendalpha() {}
// An unknown font id is ignored, and the pen keeps its current font.
void setfont(Font font) {
    if (font.id >= 0 && font.id < static_cast<int>(s.fonts.size())) s.pen.font = s.fonts[font.id];
}
void fillrect(float x, float y, float w, float h) { record("rect", x, y, w, h); }
void drawline(float x1, float y1, float x2, float y2) { record("line", x1, y1, x2, y2); }
void drawimage(Image image, float x, float y) {
    // An image id never handed out by loadimage is recorded under the name "?".
    std::string name = image.id >= 0 && image.id < static_cast<int>(s.images.size()) ? s.images[image.id] : "?";
    record("image", x, y, static_cast<float>(image.width), static_cast<float>(image.height), name);
}
void drawtext(const std::string& text, float x, float y) { record("text", x, y, 0, 0, text); }

// Every character is half the font's pixel size wide: fixed, so layouts can be checked.
int textwidth(const std::string& text) { return static_cast<int>(text.size()) * textsize() / 2; }

Font loadfont(const std::string& name, int pixels) {
    s.fonts.push_back(name + "@" + std::to_string(pixels));
    return Font{static_cast<int>(s.fonts.size()) - 1};
}
Image loadimage(const std::string& name) {
    Image img;
    const EmbeddedFile* f = findembedded(name);
    // In a PNG, the width and height are 32-bit big-endian numbers at bytes 16 and 20. A file that
    // is not embedded, or shorter than 24 bytes, keeps Image's default size.
    if (f && f->size >= 24) {  // width and height from the PNG header
        auto be32 = [&](size_t at) {
            return (f->data[at] << 24) | (f->data[at + 1] << 16) | (f->data[at + 2] << 8) | f->data[at + 3];
        };
        img.width = be32(16);
        img.height = be32(20);
    }
    s.images.push_back(name);
    img.id = static_cast<int>(s.images.size()) - 1;
    return img;
}
Sound loadsound(const std::string& name) {
    s.soundnames.push_back(name);
    return Sound{static_cast<int>(s.soundnames.size()) - 1};
}
void playsound(Sound sound) {
    if (sound.id >= 0 && sound.id < static_cast<int>(s.soundnames.size())) s.played.push_back(s.soundnames[sound.id]);
}

bool pollsystem() { return false; }
// Every wait is recorded. The clock moves by the smaller of ms and waitcut, and the answer is
// always false: scripted input is seen on the next pass, not during the wait.
bool waitinput(int ms) {
    s.waits.push_back(ms);
    s.clock += std::min<int64_t>(ms, s.waitcut);
    return false;
}
bool quitrequested() { return s.quit; }
void wakeloop() {}
void raisewindow() { s.raised++; }
void setpointer(Puntatore p) { s.pointer = p; }
int mousex() { return s.mx; }
int mousey() { return s.my; }
// Reading a hit consumes it, so a second check in the same pass returns false. A held button stays
// down until release or flushmouse.
bool mousehit(int button) { return s.buttonhits.erase(button) > 0; }
bool mousedown(int button) { return s.buttonsheld.count(button) > 0; }
int wheel() { return s.wheel; }
void flushmouse() {
    s.buttonhits.clear();
    s.buttonsheld.clear();
    s.wheel = 0;
}
bool keyhit(int code) { return s.keyhits.erase(code) > 0; }
// This consumes the hit as keyhit does. It answers -1 when the key was not hit, or the modifiers
// stored when it was.
int keyhitmods(int code) { return keyhit(code) ? s.keymods[code] : -1; }
bool keydown(int code) { return s.keysheld.count(code) > 0; }
// Each call hands over one whole drop, oldest first. With no drop waiting, it returns an empty
// list.
std::vector<std::string> droppedfiles() {
    if (s.drops.empty()) return {};
    std::vector<std::string> files = std::move(s.drops.front());
    s.drops.pop_front();
    return files;
}
// Typed codes come out one per call in the order they were typed, and 0 when none are left.
int nextchar() {
    if (s.typed.empty()) return 0;
    int c = s.typed.front();
    s.typed.pop_front();
    return c;
}

int64_t millisecs() { return s.clock; }
void sleepms(int ms) { s.clock += ms; }
// lo is ignored. Queued values come back exactly as queued, and an empty queue gives hi.
int randomint(int, int hi) {
    if (s.randoms.empty()) return hi;
    int v = s.randoms.front();
    s.randoms.pop_front();
    return v;
}
// With corre set, only whole seconds count: 1999 ms after clock0 adds 1.
int64_t epochseconds() { return s.corre ? s.epoch + (s.clock - s.clock0) / 1000 : s.epoch; }
std::string datetext() {
    if (!s.corre) return s.date;
    // While the clock runs, the date is the local day of epochseconds(), written as a two-digit
    // day, a three-letter month and a four-digit year.
    static const char* const mesi[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int a, m, g;
    localdate(epochseconds(), a, m, g);
    char t[24];
    std::snprintf(t, sizeof t, "%02d %s %04d", g, mesi[m - 1], a);
    return t;
}
int64_t nextmidnight(int64_t seconds) {
    const int64_t locale = seconds + s.utcoffset;
    // This rounds down for moments before the epoch: a local time of -1 gives day -1, so the
    // answer is 0 minus the offset. With seconds 90000 and offset 3600, the local time is 93600,
    // the day is 1, and the result is 169200.
    const int64_t giorno = locale >= 0 ? locale / 86400 : (locale - 86399) / 86400;
    return (giorno + 1) * 86400 - s.utcoffset;
}
int64_t localmoment(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // timegm reads the fields as UTC, so subtracting the fixed offset gives the moment at which
    // that local time falls.
    return static_cast<int64_t>(timegm(&local)) - s.utcoffset;
}
void localclock(int64_t seconds, int& hour, int& minute) {
    // Shifting by the offset and then reading UTC fields gives the local time under a fixed
    // offset, with no daylight saving.
    const std::time_t t = static_cast<std::time_t>(seconds + s.utcoffset);
    std::tm utc{};
    gmtime_r(&t, &utc);
    hour = utc.tm_hour;
    minute = utc.tm_min;
}
void localdate(int64_t seconds, int& year, int& month, int& day) {
    const std::time_t t = static_cast<std::time_t>(seconds + s.utcoffset);
    std::tm utc{};
    gmtime_r(&t, &utc);
    year = utc.tm_year + 1900;
    month = utc.tm_mon + 1;
    day = utc.tm_mday;
}

std::string appsupportfolder() { return s.root; }
int filetype(const std::string& path) { return posixfiles::filetype(path); }
bool privatefile(const std::string& path) { return posixfiles::privatefile(path); }
// The change is counted and checked before the real operation, and a refused change returns false
// without touching the disk.
bool createfolder(const std::string& path) { return mayChange(path) && posixfiles::createfolder(path); }
bool createemptyfile(const std::string& path) { return mayChange(path) && posixfiles::createemptyfile(path); }
bool deletefile(const std::string& path) { return mayChange(path) && posixfiles::deletefile(path); }
bool renamefile(const std::string& from, const std::string& to) {
    // Both paths are joined for the check, so failwritesto refuses a rename when either path
    // contains its part.
    return mayChange(from + "\n" + to) && posixfiles::renamefile(from, to);
}
static bool unreadable(const std::string& path) {
    return !s.unreadablepart.empty() && path.find(s.unreadablepart) != std::string::npos;
}
bool copyfile(const std::string& from, const std::string& to) {
    // An unreadable source is refused before mayChange runs, so that failure does not count as a
    // change.
    return !unreadable(from) && mayChange(to) && posixfiles::copyfile(from, to);
}
bool syncfolder(const std::string& path) { return mayChange(path) && posixfiles::syncfolder(path); }
std::string linktarget(const std::string& path) { return posixfiles::linktarget(path); }
bool samefolder(const std::string& a, const std::string& b) { return posixfiles::samefolder(a, b); }
std::string fullpath(const std::string& path) { return posixfiles::fullpath(path); }
int readfile(const std::string& path, size_t limit, std::string& bytes) {
    // -3 is returned only for a path that exists. A missing path matching unreadablepart still
    // gets the answer from posixfiles::readfile.
    if (unreadable(path) && posixfiles::filetype(path) != 0) return -3;
    return posixfiles::readfile(path, limit, bytes);
}
int lockfolder(const std::string& path) { return posixfiles::lockfolder(path); }
// Another holder's lock is waited for on the fake clock.
int holdlock(const std::string& path, int waitms) {
    // A lock that is not free at once is tried exactly once more, after the fake clock has been
    // moved by the whole wait.
    const int handle = posixfiles::holdlock(path, 0);
    if (handle >= 0 || waitms <= 0) return handle;
    s.clock += waitms;
    return posixfiles::holdlock(path, 0);
}
void releaselock(int handle) { posixfiles::releaselock(handle); }
Stream openread(const std::string& path) { return unreadable(path) ? Stream{} : Stream{posixfiles::openread(path)}; }
Stream openwrite(const std::string& path) {
    // Opening for writing counts as a change. Only a nonzero id is remembered as a written stream.
    if (!mayChange(path)) return Stream{};
    int id = posixfiles::openwrite(path);
    if (id) writestreams[id] = path;
    return Stream{id};
}
Stream openwritebeside(const std::string& path, std::string& temporary) {
    if (!mayChange(path)) return Stream{};
    int id = posixfiles::openwritebeside(path, temporary);
    if (id) writestreams[id] = path;
    return Stream{id};
}
bool endofstream(Stream stream) { return posixfiles::endofstream(stream.id); }
std::string readline(Stream stream) { return posixfiles::readline(stream.id); }
bool writeline(Stream stream, const std::string& text) {
    auto it = writestreams.find(stream.id);
    // Each line counts as a change. With an empty path, failwritesto cannot match here, so only a
    // kill or a matching fullpart fails a line. The stream is then marked, so closestream reports
    // the loss.
    bool full = it != writestreams.end() && !fullpart.empty() && it->second.find(fullpart) != std::string::npos;
    if (!mayChange("") || full) {
        failedstreams.insert(stream.id);
        return false;
    }
    return posixfiles::writeline(stream.id, text);
}
bool closestream(Stream stream) {
    // Only a close of a written stream counts as a change. The underlying stream is still closed
    // when the close is refused or a line was lost, and any of those makes the result false.
    bool written = writestreams.erase(stream.id) > 0;
    bool allowed = !written || mayChange("");
    bool lost = failedstreams.erase(stream.id) > 0;
    bool ok = posixfiles::closestream(stream.id);
    return allowed && ok && !lost;
}

Stream httpget(const std::string& host, const std::string& path) {
    // Every request is recorded, including those that get no answer.
    s.requests.push_back(host + path);
    auto it = s.http.find(host + path);
    if (it == s.http.end()) it = s.http.find(path);
    // An entry set to no body fails the same way as a missing entry: an empty Stream.
    if (it == s.http.end() || !it->second) return Stream{};
    return Stream{posixfiles::openmemory(*it->second)};
}
void openaddress(const std::string& address) { s.urls.push_back(address); }

void openclipboard() {}
std::string getclipboard() { return s.clipboard; }
void setclipboard(const std::string& text) { s.clipboard = text; }

// consoleline and errorline keep the printedlines::printable form of the text. consoletext keeps
// the text as it was given.
void consoleline(const std::string& text) { s.console.push_back(printedlines::printable(text, true)); }
void consoletext(const std::string& text) { s.console.push_back(text); }
void errorline(const std::string& text) { s.errors.push_back(printedlines::printable(text, false)); }
[[noreturn]] void endprogram(int status) { throw fake::Ended{status}; }
// Only the last function registered is kept. losedisplay calls it, and newprocess forgets it.
void onemergencyend(void (*save)()) { s.emergencysave = save; }

}  // namespace plat
