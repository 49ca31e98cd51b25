/*
 * Drives the SDL input handling with hand-built SDL events and reads the results through the
 * plat:: queries: mouse buttons, pointer, wheel, program key codes, typed characters, quit, expose
 * and dropped files. Events go through sdlbackend::handleevent, which keeps its state between
 * calls. The Drops tests instead feed sdlbackend::takedrop a local Drops value and check which
 * files land in complete and which are still in current.
 */
#include "platform/sdl/input.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/platform.h"

namespace {

class Input : public ::testing::Test {
protected:
    // SDL's event subsystem is started once, before the suite's first test.
    static void SetUpTestSuite() { SDL_Init(SDL_INIT_EVENTS); }
    // handleevent's state outlives each test, so every test starts from a reset. Otherwise an
    // unread hit, a held key or a pending drop from an earlier test could leak in.
    void SetUp() override { sdlbackend::resetinput(); }

    // Builds a button event at (10, 20) unless told otherwise; all other fields stay zero.
    static SDL_Event button(Uint32 type, Uint8 which, int x = 10, int y = 20) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.x = x, e.button.y = y;
        return e;
    }
    // The repeat flag marks an auto-repeat, as SDL sets it. Modifiers stay zero unless the caller
    // sets keysym.mod afterwards.
    static SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // Copies at most one byte less than the buffer, so the zeroed event always keeps a terminator.
    static SDL_Event text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        return e;
    }
    // direction lets the handler tell natural scrolling apart and reverse the step's sign.
    static SDL_Event wheelstep(int y, bool flipped = false) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        return e;
    }
    static void feed(const SDL_Event& e) { sdlbackend::handleevent(e); }
};

}  // namespace

// The button is pressed and released before the program asks. It is no longer down, but the hit is
// kept until mousehit(1) reads it once.
TEST_F(Input, HitIsRememberedUntilAskedOnce) {
    feed(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    feed(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
    EXPECT_FALSE(plat::mousedown(1));
    EXPECT_TRUE(plat::mousehit(1));
    EXPECT_FALSE(plat::mousehit(1));
}

// The right button is program button 2, and a button event also moves the pointer to its own
// coordinates.
TEST_F(Input, RightButtonIsTwo) {
    feed(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 6));
    EXPECT_FALSE(plat::mousehit(1));
    EXPECT_TRUE(plat::mousedown(2));
    EXPECT_TRUE(plat::mousehit(2));
    EXPECT_EQ(plat::mousex(), 5);
    EXPECT_EQ(plat::mousey(), 6);
}

TEST_F(Input, DownFollowsPressAndRelease) {
    feed(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    EXPECT_TRUE(plat::mousedown(1));
    EXPECT_TRUE(plat::mousedown(1));
    feed(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
    EXPECT_FALSE(plat::mousedown(1));
}

TEST_F(Input, PointerFollowsMotion) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 650, e.motion.y = 300;
    feed(e);
    EXPECT_EQ(plat::mousex(), 650);
    EXPECT_EQ(plat::mousey(), 300);
}

// Steps of 1 + 1 − 1 give 1. The flipped +1 then counts as −1, taking the total back to 0.
TEST_F(Input, WheelAwayFromUserRaises) {
    feed(wheelstep(1));
    feed(wheelstep(1));
    feed(wheelstep(-1));
    EXPECT_EQ(plat::wheel(), 1);
    feed(wheelstep(1, true));  // "natural" scrolling reports the other sign
    EXPECT_EQ(plat::wheel(), 0);
}

// flushmouse drops pending hits, the held state and the wheel total. The late release of the
// forgotten hold does no harm, and a fresh press registers again.
TEST_F(Input, FlushForgetsPressesHoldsAndWheel) {
    feed(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    feed(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT));
    feed(wheelstep(3));
    plat::flushmouse();
    EXPECT_FALSE(plat::mousehit(1));
    EXPECT_FALSE(plat::mousehit(2));
    EXPECT_FALSE(plat::mousedown(1));
    EXPECT_EQ(plat::wheel(), 0);
    feed(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));  // the release of the forgotten hold
    EXPECT_FALSE(plat::mousedown(1));
    feed(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    EXPECT_TRUE(plat::mousedown(1));
}

// Each key must be down while held, hit exactly once, and up after its release. Left and right
// Shift, and left and right Ctrl, share one code each.
TEST_F(Input, ProgramKeyCodes) {
    struct Case {
        SDL_Keycode sym;
        int code;
    } cases[] = {{SDLK_LEFT, 37},
                 {SDLK_UP, 38},
                 {SDLK_RIGHT, 39},
                 {SDLK_DOWN, 40},
                 {SDLK_INSERT, 45},
                 {SDLK_DELETE, 46},
                 {SDLK_F1, 112},
                 {SDLK_F2, 113},
                 {SDLK_F3, 114},
                 {SDLK_LSHIFT, 16},
                 {SDLK_RSHIFT, 16},
                 {SDLK_LCTRL, 17},
                 {SDLK_RCTRL, 17},
                 // The board's keyboard: Tab, Home, End, Page Up and Down, the Menu key, F10.
                 {SDLK_TAB, plat::ktab},
                 {SDLK_HOME, plat::khome},
                 {SDLK_END, plat::kend},
                 {SDLK_PAGEUP, plat::kpageup},
                 {SDLK_PAGEDOWN, plat::kpagedown},
                 {SDLK_APPLICATION, plat::kmenu},
                 {SDLK_F10, plat::kf10},
                 {SDLK_SLASH, plat::kslash}};
    for (const Case& c : cases) {
        feed(key(SDL_KEYDOWN, c.sym));
        EXPECT_TRUE(plat::keydown(c.code)) << c.code;
        EXPECT_TRUE(plat::keyhit(c.code)) << c.code;
        EXPECT_FALSE(plat::keyhit(c.code)) << c.code;
        feed(key(SDL_KEYUP, c.sym));
        EXPECT_FALSE(plat::keydown(c.code)) << c.code;
    }
    // programkey can be asked directly: F4 follows F1 to F3, a letter maps to its upper-case code,
    // and a key with no program code gives −1.
    EXPECT_EQ(sdlbackend::programkey(SDLK_F4), 115);
    EXPECT_EQ(sdlbackend::programkey(SDLK_a), 65);
    EXPECT_EQ(sdlbackend::programkey(SDLK_LALT), plat::kalt);
    EXPECT_EQ(sdlbackend::programkey(SDLK_LGUI), -1);
}

// A quick chord is over, Ctrl and Shift released, before the program asks: the press keeps them.
TEST_F(Input, AHitKeepsTheModifiersHeldAtItsPress) {
    struct Case {
        Uint16 mod;
        int said;
    } cases[] = {{KMOD_NONE, 0},
                 {KMOD_LCTRL, plat::modctrl},
                 {KMOD_RCTRL | KMOD_LSHIFT, plat::modctrl | plat::modshift},
                 {KMOD_RSHIFT | KMOD_CAPS, plat::modshift},
                 {KMOD_LALT, plat::modalt}};
    // Presses z with the case's modifiers, then releases it, and asks about 'Z'. Ctrl and Shift
    // combine as bit flags, and Caps Lock adds nothing.
    for (const Case& c : cases) {
        SDL_Event down = key(SDL_KEYDOWN, SDLK_z);
        down.key.keysym.mod = c.mod;
        feed(down);
        feed(key(SDL_KEYUP, SDLK_z));
        EXPECT_EQ(plat::keyhitmods('Z'), c.said) << c.mod;
        EXPECT_EQ(plat::keyhitmods('Z'), -1) << c.mod;  // asked once, like keyhit
    }
}

// An auto-repeat keeps the key down but gives no new hit.
TEST_F(Input, KeyRepeatIsNoNewHit) {
    feed(key(SDL_KEYDOWN, SDLK_RIGHT));
    EXPECT_TRUE(plat::keyhit(plat::kright));
    feed(key(SDL_KEYDOWN, SDLK_RIGHT, true));
    EXPECT_FALSE(plat::keyhit(plat::kright));
    EXPECT_TRUE(plat::keydown(plat::kright));
}

// Asking about another key leaves the pending F2 hit in place.
TEST_F(Input, KeyHitWaitsAcrossOtherQueries) {
    feed(key(SDL_KEYDOWN, SDLK_F2));
    feed(key(SDL_KEYUP, SDLK_F2));
    EXPECT_FALSE(plat::keyhit(plat::kf1));
    EXPECT_TRUE(plat::keyhit(plat::kf2));
}

// The two-byte UTF-8 sequence arrives as the single code 0xE9, and the trailing three-byte
// sequence yields nothing. nextchar returns 0 once the queue is empty.
TEST_F(Input, TypedTextBecomesLatin1Codes) {
    feed(text("Caf\xC3\xA9 5\xE2\x82\xAC"));
    int expected[] = {'C', 'a', 'f', 0xE9, ' ', '5'};
    for (int c : expected) EXPECT_EQ(plat::nextchar(), c);
    EXPECT_EQ(plat::nextchar(), 0);
}

// Keys become control codes: Tab 9, Backspace 8 (its repeat included), Return and keypad Enter 13,
// Ctrl+Return 10, Shift+Tab 11. Key-ups add nothing, and typed text and keys share one queue in
// order.
TEST_F(Input, BackspaceTabAndReturnAreTypedIncludingRepeatsAndTheirModifiedCodes) {
    feed(text("a"));
    feed(key(SDL_KEYDOWN, SDLK_TAB));
    feed(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    feed(key(SDL_KEYDOWN, SDLK_BACKSPACE, true));
    feed(key(SDL_KEYDOWN, SDLK_RETURN));
    feed(key(SDL_KEYDOWN, SDLK_KP_ENTER));
    feed(key(SDL_KEYUP, SDLK_RETURN));
    SDL_Event ctrlenter = key(SDL_KEYDOWN, SDLK_RETURN);
    ctrlenter.key.keysym.mod = KMOD_LCTRL;
    feed(ctrlenter);
    SDL_Event shifttab = key(SDL_KEYDOWN, SDLK_TAB);
    shifttab.key.keysym.mod = KMOD_RSHIFT;
    feed(shifttab);
    EXPECT_EQ(plat::nextchar(), 'a');
    EXPECT_EQ(plat::nextchar(), 9);
    EXPECT_EQ(plat::nextchar(), 8);
    EXPECT_EQ(plat::nextchar(), 8);
    EXPECT_EQ(plat::nextchar(), 13);
    EXPECT_EQ(plat::nextchar(), 13);
    EXPECT_EQ(plat::nextchar(), 10);  // Ctrl+Enter
    EXPECT_EQ(plat::nextchar(), 11);  // Shift+Tab
    EXPECT_EQ(plat::nextchar(), 0);
}

// 5000 alternating characters come back in order, so the queue holds at least that many without
// losing or reordering any.
TEST_F(Input, LongTypingKeepsOrder) {
    for (int i = 0; i < 5000; i++) feed(text(i % 2 ? "b" : "a"));
    for (int i = 0; i < 5000; i++) ASSERT_EQ(plat::nextchar(), i % 2 ? 'b' : 'a') << i;
    EXPECT_EQ(plat::nextchar(), 0);
}

// A window close and SDL_QUIT each request quitting. resetinput clears the request in between, so
// the second event is tested on its own.
TEST_F(Input, CloseAndQuitRequestQuit) {
    EXPECT_FALSE(plat::quitrequested());
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    feed(e);
    EXPECT_TRUE(plat::quitrequested());
    sdlbackend::resetinput();
    e = SDL_Event{};
    e.type = SDL_QUIT;
    feed(e);
    EXPECT_TRUE(plat::quitrequested());
}

// The return value of handleevent tells whether the window must be drawn again: true for exposed,
// false for moved.
TEST_F(Input, ExposeAsksForThePictureAgain) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    EXPECT_TRUE(sdlbackend::handleevent(e));
    e.window.event = SDL_WINDOWEVENT_MOVED;
    EXPECT_FALSE(sdlbackend::handleevent(e));
}

// A drop gathers file names from its begin to its complete. complete keeps finished drops in
// order, and current holds the one still under way. A new begin closes an unfinished drop, null or
// empty names are skipped, and a drop left with no files adds nothing. Texts add only the names
// icsnamed accepts, and other event types change nothing.
TEST(Drops, EventsGatherFilesByDrop) {
    using Files = std::vector<std::string>;
    struct Event {
        Uint32 type;
        const char* text;
    };
    constexpr Uint32 b = SDL_DROPBEGIN, f = SDL_DROPFILE, t = SDL_DROPTEXT, c = SDL_DROPCOMPLETE;
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::vector<Files> complete;
        Files current;  // a drop still under way
    } cases[] = {
        {"one file", {{b, nullptr}, {f, "/home/u/a.ics"}, {c, nullptr}}, {{"/home/u/a.ics"}}, {}},
        {"two files of one drop, in order",
         {{b, nullptr}, {f, "/b.ics"}, {f, "/a.ics"}, {c, nullptr}},
         {{"/b.ics", "/a.ics"}},
         {}},
        {"two drops",
         {{b, nullptr}, {f, "/a.ics"}, {c, nullptr}, {b, nullptr}, {f, "/b.ics"}, {c, nullptr}},
         {{"/a.ics"}, {"/b.ics"}},
         {}},
        {"a drop waits for its end", {{b, nullptr}, {f, "/a.ics"}}, {}, {"/a.ics"}},
        {"a drop whose end never came ends at the next",
         {{b, nullptr}, {f, "/a.ics"}, {b, nullptr}, {f, "/b.ics"}, {c, nullptr}},
         {{"/a.ics"}, {"/b.ics"}},
         {}},
        {"an empty drop is none", {{b, nullptr}, {f, nullptr}, {f, ""}, {c, nullptr}}, {}, {}},
        {"odd bytes stay as they are",
         {{b, nullptr}, {f, "/tmp/\xff\xfe\x01 \\x.ics"}, {c, nullptr}},
         {{"/tmp/\xff\xfe\x01 \\x.ics"}},
         {}},
        {"a text naming no .ics file is ignored",
         {{b, nullptr}, {t, "hello world"}, {t, "file:///home/u/notes.txt"}, {t, nullptr}, {c, nullptr}},
         {},
         {}},
        {"a text naming .ics files joins the drop",
         {{b, nullptr},
          {f, "/a.ics"},
          {t, "file:///home/u/My%20Plan.ics\r\nfile:///home/u/notes.txt\r\n"},
          {c, nullptr}},
         {{"/a.ics", "/home/u/My Plan.ics"}},
         {}},
        {"other events change nothing", {{SDL_KEYDOWN, "/a.ics"}, {SDL_TEXTINPUT, "/a.ics"}}, {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        sdlbackend::Drops drops;
        // A null text stands for an event without a name.
        for (const Event& e : k.events) sdlbackend::takedrop(drops, e.type, e.text);
        EXPECT_EQ(std::vector<Files>(drops.complete.begin(), drops.complete.end()), k.complete);
        EXPECT_EQ(drops.current, k.current);
    }
}

// Accepted: absolute paths and file addresses with an empty or localhost host, ending in .ics in
// any case, one per line, with whitespace trimmed and comment lines skipped. Valid percent escapes
// are decoded and invalid ones kept as written. A name that decodes to a zero byte is rejected,
// and the final "b%4" line does not end in .ics.
TEST(Drops, TextsNameIcsFilesByPathOrFileAddress) {
    using Files = std::vector<std::string>;
    const std::pair<const char*, Files> cases[] = {
        {"/home/u/a.ics", {"/home/u/a.ics"}},
        {"  /home/u/A.ICS \r\n", {"/home/u/A.ICS"}},
        {"file://localhost/tmp/x.ics", {"/tmp/x.ics"}},
        {"file:///tmp/caf%C3%A9.ics", {"/tmp/caf\xc3\xa9.ics"}},
        {"file:///tmp/100%.ics\nfile:///tmp/a%zz.ics\nfile:///tmp/b%4", {"/tmp/100%.ics", "/tmp/a%zz.ics"}},
        {"file:///tmp/evil%00.ics", {}},  // the system would read /tmp/evil
        {"# a comment of a uri-list\nfile:///a.ics\n\n", {"/a.ics"}},
        {"relative/a.ics", {}},
        {"https://example.com/a.ics", {}},
        {"file://hostonly.ics", {}},
        {".ics", {}},
        {"", {}},
    };
    for (const auto& [text, files] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(sdlbackend::icsnamed(text), files);
    }
}

// droppedfiles hands out one finished drop per call, oldest first, and then an empty list. The
// drop in progress is not offered, and resetinput discards finished drops that were never taken.
TEST_F(Input, ADropCompleteWaitsWholeForTheProgram) {
    const auto dropevent = [](Uint32 type, const char* path) {
        SDL_Event e{};
        e.type = type;
        e.drop.file = path ? SDL_strdup(path) : nullptr;  // the handler frees it, as SDL's own
        return e;
    };
    feed(dropevent(SDL_DROPBEGIN, nullptr));
    feed(dropevent(SDL_DROPFILE, "/a.ics"));
    EXPECT_TRUE(plat::droppedfiles().empty());
    feed(dropevent(SDL_DROPFILE, "/b.ics"));
    feed(dropevent(SDL_DROPCOMPLETE, nullptr));
    feed(dropevent(SDL_DROPBEGIN, nullptr));
    feed(dropevent(SDL_DROPFILE, "/c.ics"));
    feed(dropevent(SDL_DROPCOMPLETE, nullptr));
    EXPECT_EQ(plat::droppedfiles(), (std::vector<std::string>{"/a.ics", "/b.ics"}));
    EXPECT_EQ(plat::droppedfiles(), (std::vector<std::string>{"/c.ics"}));
    EXPECT_TRUE(plat::droppedfiles().empty());
    feed(dropevent(SDL_DROPBEGIN, nullptr));
    feed(dropevent(SDL_DROPFILE, "/d.ics"));
    feed(dropevent(SDL_DROPCOMPLETE, nullptr));
    sdlbackend::resetinput();
    EXPECT_TRUE(plat::droppedfiles().empty());
}
