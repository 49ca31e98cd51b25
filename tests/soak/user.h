// A simulated user for long runs on the fake backend: each pass() does one thing a user can do
// (a click, a right click, a key, a typed character, the wheel, a paste, a drag step, a find, the
// keyboard's focus and quick field, time going by, closing the window and starting again) and then
// runs one pass of the frame loop. The choices are biased towards the roads that change items
// (ADD, MODIFY, CLOSE, LINK, MOVE, confirm, drags) and series (the editor's repeat control, THIS
// ONE, ALL and STOP HERE on an occurrence), so a run reaches deep states instead of clicking on
// empty board.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "tests/soak/choices.h"

namespace soak {

// What happened in the last pass, for the checks.
struct Happened {
    bool newmachine = false;  // Nubo started on a fresh data folder (no pass of frame() ran)
    bool restarted = false;   // the window was closed (a save) and Nubo started again
    bool sheetload = false;   // F1..F3 was handled, or find showed another sheet: a sheet was loaded
                              // from its files
    bool dragging = false;    // the left button was held: a box may have moved after a save
    int shownbefore = 0;      // the sheet shown when the pass began
};

class RandomUser {
public:
    explicit RandomUser(uint64_t seed) : pick_(seed) {}
    RandomUser(const uint8_t* data, size_t size) : pick_(data, size) {}

    // One user step and one pass of the program. The first pass starts Nubo on a new machine.
    // fake::Ended escapes when Nubo ends itself.
    const Happened& pass();
    // The fuzz input is used up: further passes only repeat choice 0.
    bool exhausted() const { return pick_.exhausted(); }
    // Called after every shut-down, before Nubo starts again: the files hold what was saved.
    std::function<void()> onclose;
    // What the last pass did, for failure reports.
    const std::string& lastaction() const { return action_; }

private:
    using Step = std::function<void()>;

    void newmachine();
    void restart();
    void seeditems(int count);
    void seedseries(int i);
    void choose();
    void boardaction();
    void editoraction();
    void editorsession(int minpasses);
    void menuroad(int x, int y, int row);
    void occurrenceroad();
    void repeatcontrol();
    void findroad();
    void typeone();
    void paste();
    void hold(int code, int passes);
    void drag();
    void keyboardroad();
    void settingsrow();
    void clickat(int x, int y, int button);
    std::string randomtext(size_t maxsize);

    Choices pick_;
    std::deque<Step> plan_;  // steps already decided, one per pass
    Happened happened_;
    std::string action_;
    bool started_ = false;
    bool sheetkeypending_ = false;
    bool holding_ = false;  // the left button is down
};

}  // namespace soak
