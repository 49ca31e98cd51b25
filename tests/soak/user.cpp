/*
 * Plays a random user against Nubo through the fake platform, one pass per call. choose() picks an
 * action on the board or in the open form and queues it as a plan of small steps. Each pass runs
 * the next step and then one frame, so a gesture of several steps (a right click, then a menu row
 * once the menu is drawn) has frames between its parts. newmachine() and restart() stand in for a
 * whole pass: they build a fresh fake machine seeded with sheets, or shut down and start a new
 * process, and both clear the plan and the held-button and sheet-key flags. Every random choice is
 * drawn from pick_, so one seed gives one sequence.
 */
#include "tests/soak/user.h"

#include <algorithm>
#include <vector>

#include "app/loop.h"
#include "board/board.h"
#include "board/reports.h"
#include "board/visible.h"
#include "common/lingua.h"
#include "common/state.h"
#include "editor/editor.h"
#include "editor/layout.h"
#include "editor/matrix.h"
#include "interaction/menu.h"
#include "interaction/navigation.h"
#include "interaction/settings.h"
#include "platform/platform.h"
#include "schedule/cadence.h"
#include "schedule/days.h"
#include "schedule/items.h"
#include "schedule/series.h"
#include "schedule/sheetfiles.h"
#include "tests/fake_platform/fake.h"

namespace soak {

namespace {

// New machines get a date up to 400 days either side of this day number.
constexpr int basedate = 3267;  // Friday 11 December 2026, the day most tests use
const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Turns a day number into "d Mon yyyy" through datadanumero, the form fake::setdate is given;
// month 12 gives "Dec".
std::string datetext(int day) {
    int y, m, d;
    nubo::datadanumero(day, y, m, d);
    return std::to_string(d) + " " + months[(m - 1) % 12] + " " + std::to_string(y);
}

// Where entry e's box answers the pointer, as the board's hit test sees it.
void boxspot(int e, int& top, int& height) {
    // Entries whose colore is 4 or 5 have a box 30 thick and 10 lower, 7 or 8 one 25 thick and 13
    // lower, and the rest 40 at visuv. The hit height adds 6, so colore 7 at visuv 200 gives top
    // 213 and height 31.
    const int c = nubo::colore[e];
    int deltay = 0, spessore = 40;
    if (c == 4 || c == 5) {
        deltay = 10;
        spessore = 30;
    } else if (c == 7 || c == 8) {
        deltay = 13;
        spessore = 25;
    }
    top = nubo::visuv[e] + deltay;
    height = spessore + 6;
}

}  // namespace

const Happened& RandomUser::pass() {
    // Cleared first, so each pass reports only what it did.
    happened_ = Happened{};
    // The very first pass only builds a machine; no frame runs.
    if (!started_) {
        newmachine();
        return happened_;
    }
    // A new plan is chosen only when the old one is used up, so the steps of a gesture run in
    // order, one per pass.
    if (plan_.empty()) choose();
    if (!plan_.empty()) {
        Step step = std::move(plan_.front());
        plan_.pop_front();
        step();
    }
    // newmachine() and restart() already started Nubo, so no frame runs on those passes.
    if (happened_.newmachine || happened_.restarted) return happened_;
    const bool board = !nubo::finestrainserimento;
    // Read after the step: the pass whose step pressed on a box reports dragging, and the pass
    // whose step released it does not.
    happened_.dragging = holding_;
    // Taken before the frame, so a sheet change the frame makes itself, such as a find match on
    // another sheet, is noticed as a load.
    happened_.shownbefore = nubo::numerodatabase;
    nubo::frame();
    // A sheet key, or a match found on another sheet.
    if (board && (sheetkeypending_ || nubo::numerodatabase != happened_.shownbefore)) {
        happened_.sheetload = true;
        sheetkeypending_ = false;
    }
    // What the fake keeps for tests would only grow over a long run.
    fake::sounds().clear();
    fake::consolelines().clear();
    fake::httprequests().clear();
    fake::openedaddresses().clear();
    return happened_;
}

void RandomUser::newmachine() {
    action_ = "new machine";
    started_ = true;
    // A new machine starts with no held button, no pending sheet key and no planned steps.
    sheetkeypending_ = holding_ = false;
    plan_.clear();
    // The fake and Nubo are reset before language, date and screen width are set, and all three
    // are set before startup() reads them.
    fake::reset();
    fake::setrecording(false);
    nubo::resetall();
    // A machine whose locale asks for either language: the editor's texts differ in length.
    nubo::linguascelta = pick_.chance(50) ? nubo::italiano : nubo::inglese;
    fake::setdate(datetext(basedate + pick_.between(-400, 400)));
    // Sometimes a screen too narrow for the larger windows.
    fake::setscreenwidth(pick_.chance(10) ? 1300 : 100000);
    nubo::startup();
    // Sheets Nubo wrote itself, sometimes nearly full.
    for (int n = 3; n >= 1; n--) {
        if (!pick_.chance(60)) continue;
        const int count = pick_.chance(5) ? pick_.between(990, nubo::capacita) : pick_.between(0, 40);
        nubo::resetmemoria();
        nubo::resetseries();
        seeditems(count);
        nubo::numerodatabase = n;
        nubo::salvadatabase();
    }
    // Sheet 1 is loaded from cleared memory whether or not it was written, and whatever
    // caricadatabase answers is shown.
    nubo::numerodatabase = 1;
    nubo::resetmemoria();
    nubo::mostracaricamento(nubo::caricadatabase(1));
    nubo::refresh();
    happened_.newmachine = true;
}

void RandomUser::seeditems(int count) {
    // State 1 appears three times, so it is drawn 3 times in 7.
    static const unsigned char states[] = {1, 1, 1, 2, 3, 6, 9};
    nubo::indice = count;
    for (int i = 0; i < count; i++) {
        // Items start within 30 days of giornoattuale and span 1 to 10 days, with verticale
        // between 20 and schermoy-30.
        const int first = nubo::giornoattuale + pick_.between(-30, 30);
        nubo::giornoinizio[i] = first;
        nubo::giornofine[i] = first + pick_.between(0, 9);
        nubo::verticale[i] = pick_.between(20, nubo::schermoy - 30);
        nubo::stato[i] = states[pick_.below(7)];
        // A link only ever points to an earlier item, -1 when none, 20% of items after the first.
        nubo::link[i] = i > 0 && pick_.chance(20) ? pick_.between(0, i - 1) : -1;
        nubo::tag[i] = static_cast<unsigned char>(pick_.between(0, 10));
        // Phone text holds a '|', as does "555|7" for item 7.
        nubo::telefono[i] = pick_.chance(30) ? "555|" + std::to_string(i) : "";
        std::string* lines[5] = {&nubo::riga1[i], &nubo::riga2[i], &nubo::riga3[i], &nubo::riga4[i], &nubo::riga5[i]};
        for (std::string* l : lines) {
            l->clear();
            if (pick_.chance(40))
                for (int k = pick_.between(1, 30); k > 0; k--) l->push_back(static_cast<char>(pick_.between('a', 'z')));
        }
    }
    // Series are seeded in a second loop, once every item's fields and indice are set.
    for (int i = 0; i < count; i++)
        if (pick_.chance(25)) seedseries(i);
}

// Item i made a series: by a rule the editor's control makes or one of another calendar's,
// sometimes a day off the board's, with a few occurrences removed, closed, moved or changed.
void RandomUser::seedseries(int i) {
    // These are iCalendar RRULE texts that the editor's control does not build: last Friday, 29
    // February, weekdays, day 31 with a count, and every third week with an end date.
    static const char* const foreign[] = {"FREQ=MONTHLY;BYDAY=-1FR", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29",
                                          "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR", "FREQ=MONTHLY;BYMONTHDAY=31;COUNT=12",
                                          "FREQ=WEEKLY;INTERVAL=3;UNTIL=20270301"};
    const int first = nubo::giornoinizio[i];
    std::string rule;
    if (pick_.chance(15)) {
        rule = foreign[pick_.below(5)];
    } else {
        // The Cadenza fields are drawn over their whole ranges, and regoladi turns them into a
        // rule from the item's first day.
        nubo::Cadenza c;
        c.passo = pick_.between(nubo::Cadenza::giorni, nubo::Cadenza::anni);
        c.ogni = pick_.chance(70) ? 1 : pick_.between(2, 5);
        c.settimana = pick_.between(0, 127);
        c.settimanadelmese = pick_.chance(30);
        c.fine = pick_.between(nubo::Cadenza::sempre, nubo::Cadenza::volte);
        // The end day may fall up to 10 days before the first day.
        c.ultimo = first + pick_.between(-10, 200);
        c.quante = pick_.between(1, 30);
        rule = nubo::regoladi(c, first);
    }
    nubo::mettiregola(i, rule);
    // When the rule did not make the item repeat, no offset or variant is added.
    if (!nubo::ripete(i)) return;
    if (pick_.chance(15)) {
        nubo::Serie s = nubo::seriedi(i);
        s.scarto = pick_.between(-1, 1);
        nubo::mettiserie(i, s);
    }
    // Up to three variants, each taken from at most 20 occurrences in the 60 days after the first
    // day; when there are none it stops.
    for (int n = pick_.between(0, 3); n > 0; n--) {
        const std::vector<nubo::Occorrenza> v = nubo::occorrenzetra(i, first, first + 60, 20);
        if (v.empty()) return;
        const nubo::Occorrenza& o = v[pick_.below(static_cast<uint32_t>(v.size()))];
        nubo::Variante x{o.giorno, false, o.e};
        const uint32_t k = pick_.below(4);
        // Kind 0 removes the occurrence and empties its entry. Kind 1 sets state 9 on a state-3
        // occurrence and 6 on any other.
        if (k == 0) {
            x.tolta = true;
            x.e = {};
        } else if (k == 1) {
            x.e.stato = x.e.stato == 3 ? 9 : 6;
        } else if (k == 2) {
            // Both days move by the same amount, keeping the span: an occurrence on 10..12 moved
            // by -3 lands on 7..9.
            const int by = pick_.between(-9, 9);
            x.e.giornoinizio += by;
            x.e.giornofine += by;
            x.e.verticale = pick_.between(20, nubo::schermoy - 30);
        } else {
            // Kind 3 changes only the first line, to say which day it came from.
            x.e.righe[0] = "moved " + std::to_string(o.giorno);
        }
        nubo::mettivariante(i, x);
    }
}

void RandomUser::restart() {
    action_ = "close the window and start again";
    // nubo::shutdown() runs only when the fake reports the quit request as taken.
    fake::requestquit();
    if (plat::quitrequested()) nubo::shutdown();
    // The check runs after the shut-down and before the new process.
    if (onclose) onclose();
    fake::newprocess();
    sheetkeypending_ = holding_ = false;
    plan_.clear();
    // In 30% of restarts the clock moves between 5 days back and 40 days on, before startup()
    // reads it.
    if (pick_.chance(30)) fake::setdate(datetext(nubo::giornoattuale + pick_.between(-5, 40)));
    // A sheet that filled up, or sometimes any machine, is replaced by a new one.
    if (nubo::indice >= nubo::capacita || pick_.chance(3)) {
        newmachine();
        return;
    }
    nubo::startup();
    happened_.restarted = true;
}

void RandomUser::clickat(int x, int y, int button) {
    fake::setmouse(x, y);
    fake::click(button);
}

void RandomUser::choose() {
    // Both draws must succeed, about 1 pass choice in 200. The restart is queued as a step, so its
    // action text is set when it runs.
    if (pick_.chance(1) && pick_.chance(50)) {
        plan_.push_back([this] { restart(); });
        return;
    }
    if (pick_.chance(3)) {
        action_ = "time passes";
        // Mostly 1 ms to 3 s; one wait in 20 is 1 to 10 minutes.
        const int ms = pick_.chance(5) ? pick_.between(60000, 600000) : pick_.between(1, 3000);
        plan_.push_back([ms] { fake::advance(ms); });
        return;
    }
    if (nubo::finestrainserimento)
        editoraction();
    else
        boardaction();
}

void RandomUser::boardaction() {
    const int W = nubo::schermox, H = nubo::schermoy;
    // In move mode, 60% of choices put the item down at a random point below the top 20 rows.
    if (nubo::spostamento == 1 && pick_.chance(60)) {
        action_ = "move mode: put the item down";
        const int x = pick_.between(0, W - 1), y = pick_.between(20, H - 1);
        plan_.push_back([this, x, y] { clickat(x, y, 1); });
        return;
    }
    if (nubo::menu[0] != 0 && pick_.chance(50)) {
        // Row 0 is taken 60% of the time, otherwise 1 to 3.
        const int r = pick_.chance(60) ? 0 : pick_.between(1, 3);
        action_ = "menu row " + std::to_string(r);
        // Rows are 34 apart and the click is 16 below a row's top: with iny 500 and alzamenu 100,
        // row 2 is clicked at y 484. The values are read when the step runs.
        plan_.push_back([this, r] { clickat(nubo::inx + 20, nubo::iny - nubo::alzamenu + 34 * r + 16, 1); });
        return;
    }
    // With no entries in view (visu 0), the draws from 14 to 43 all fall to keyboardroad().
    const uint32_t k = pick_.below(100);
    if (k < 14) {
        // The road to a new item: right click on free space, ADD, the form.
        menuroad(pick_.between(0, W - 1), pick_.between(20, H - 1), 0);
    } else if (k < 30 && nubo::visu > 0) {
        if (pick_.chance(40)) {
            occurrenceroad();
            return;
        }
        const int e = static_cast<int>(pick_.below(static_cast<uint32_t>(nubo::visu)));
        int top, height;
        boxspot(e, top, height);
        // x runs from just inside the box's left end to half a column past its right end, kept on
        // screen; when that leaves no room, x0 is used.
        const int x0 = std::max(0, nubo::visux[e] + 1), x1 = std::min(W - 1, nubo::visufx[e] + nubo::dx / 2 - 1);
        const int x = x1 > x0 ? pick_.between(x0, x1) : x0;
        const int y = pick_.between(top + 1, top + height);
        const uint32_t r = pick_.below(10);
        // Rows 0 to 3 are chosen 40%, 30%, 20% and 10% of the time.
        menuroad(x, y, r < 4 ? 0 : (r < 7 ? 1 : (r < 9 ? 2 : 3)));
    } else if (k < 36 && nubo::visu > 0) {
        drag();
    } else if (k < 44) {
        keyboardroad();
    } else if (k < 48) {
        action_ = "left click";
        const int x = pick_.between(-20, W + 20), y = pick_.between(-20, H + 20);
        plan_.push_back([this, x, y] { clickat(x, y, 1); });
    } else if (k < 56) {
        action_ = "right click";
        const int x = pick_.between(-20, W + 20), y = pick_.between(-20, H + 20);
        plan_.push_back([this, x, y] { clickat(x, y, 2); });
    } else if (k < 63) {
        action_ = "wheel";
        int steps = pick_.between(1, 5) * (pick_.chance(50) ? 1 : -1);
        // One wheel move in 33 is scaled a thousandfold, e.g. -4000 steps.
        if (pick_.chance(3)) steps *= 1000;
        plan_.push_back([steps] { fake::movewheel(steps); });
    } else if (k < 70) {
        // 70% of holds are an arrow, otherwise a key code from 37 to 46, held for 1 to 12 passes.
        hold(pick_.chance(70) ? (pick_.chance(50) ? plat::kleft : plat::kright) : pick_.between(37, 46),
             pick_.between(1, 12));
    } else if (k < 74) {
        action_ = "sheet key";
        const int code = plat::kf1 + pick_.between(0, 2);
        plan_.push_back([this, code] {
            fake::hitkey(code);
            // The flag is set in the step, so pass() marks the load on the pass the key was hit.
            sheetkeypending_ = true;
        });
    } else if (k < 80) {
        settingsrow();
    } else if (k < 83 && nubo::casa == 1) {
        action_ = "home button";
        // Only when casa is 1, at the bottom centre of the screen.
        plan_.push_back([this, W, H] { clickat(W / 2, H - 20, 1); });
    } else if (k < 86) {
        action_ = "typing on the board";
        plan_.push_back([this] { typeone(); });
    } else if (k < 92) {
        const uint32_t r = pick_.below(3);
        action_ = r == 0 ? "Ctrl+Z" : r == 1 ? "Ctrl+Y" : "Ctrl+Shift+Z";
        // Ctrl, and Shift for the third form, stay down through one frame and are released in the
        // next step; Shift is released even when it was not pressed.
        plan_.push_back([r] {
            fake::presskey(plat::kctrl);
            if (r == 2) fake::presskey(plat::kshift);
            fake::hitkey(r == 1 ? 'Y' : 'Z');
        });
        plan_.push_back([] {
            fake::releasekey(plat::kshift);
            fake::releasekey(plat::kctrl);
        });
    } else if (k < 96) {
        findroad();
    } else {
        action_ = "nothing";
        plan_.push_back([] {});
    }
}

void RandomUser::findroad() {
    action_ = "find";
    plan_.push_back([] {
        fake::presskey(plat::kctrl);
        fake::hitkey('F');
    });
    plan_.push_back([] { fake::releasekey(plat::kctrl); });
    // One to eight steps in the find field: letters (80% lower case), backspace, Enter (30% with
    // Shift), a paste, or one typed key.
    for (int n = pick_.between(1, 8); n > 0; n--) {
        const uint32_t k = pick_.below(100);
        if (k < 50) {
            const char c = static_cast<char>(pick_.chance(80) ? pick_.between('a', 'z') : pick_.between('A', 'Z'));
            plan_.push_back([c] { fake::type(std::string(1, c)); });
        } else if (k < 60) {
            plan_.push_back([] { fake::type("\b"); });
        } else if (k < 80) {
            const bool back = pick_.chance(30);
            plan_.push_back([back] {
                if (back) fake::presskey(plat::kshift);
                fake::type("\r");
            });
            if (back) plan_.push_back([] { fake::releasekey(plat::kshift); });
        } else if (k < 90) {
            // The clipboard is filled when the road is planned, not when Ctrl+V runs.
            fake::clipboard() = randomtext(pick_.chance(90) ? 20 : 100000);
            plan_.push_back([] {
                fake::presskey(plat::kctrl);
                fake::hitkey('V');
            });
            plan_.push_back([] { fake::releasekey(plat::kctrl); });
        } else {
            plan_.push_back([this] { typeone(); });
        }
    }
    // Without the Escape, the find is left open for the following choices.
    if (pick_.chance(60)) plan_.push_back([] { fake::hitkey(plat::kescape); });
}

void RandomUser::menuroad(int x, int y, int row) {
    action_ = "right click at " + std::to_string(x) + "," + std::to_string(y) + ", menu row " + std::to_string(row);
    plan_.push_back([this, x, y] { clickat(x, y, 2); });
    // The menu row's place is read only in the next step, after a frame has drawn the menu.
    plan_.push_back([] {});  // the menu is drawn, so its lift is known
    plan_.push_back([this, row] { clickat(nubo::inx + 20, nubo::iny - nubo::alzamenu + 34 * row + 16, 1); });
}

// The menu of a series' occurrence, when one is in view: a command, and when it asks THIS ONE, ALL
// or STOP HERE, an answer.
void RandomUser::occurrenceroad() {
    std::vector<int> occurrences;
    // Occurrences are the entries in view whose visuo is not nonripete; with none, a plain
    // new-item road is made instead.
    for (int e = 0; e < nubo::visu; e++)
        if (nubo::visuo[e] != nubo::nonripete) occurrences.push_back(e);
    if (occurrences.empty()) {
        menuroad(pick_.between(0, nubo::schermox - 1), pick_.between(20, nubo::schermoy - 1), 0);
        return;
    }
    const int e = occurrences[pick_.below(static_cast<uint32_t>(occurrences.size()))];
    int top, height;
    boxspot(e, top, height);
    const int x0 = std::max(0, nubo::visux[e] + 1),
              x1 = std::min(nubo::schermox - 1, nubo::visufx[e] + nubo::dx / 2 - 1);
    const int x = x1 > x0 ? pick_.between(x0, x1) : x0;
    const int y = pick_.between(top + 1, top + height);
    menuroad(x, y, pick_.between(0, 3));
    action_ += " on an occurrence";
    // The answer is drawn now, but it is clicked only when menu[0] is 7 at that step, otherwise
    // the step does nothing.
    const int answer = pick_.between(0, 2);
    plan_.push_back([] {});  // the question is drawn, so its lift is known
    plan_.push_back([this, answer] {
        if (nubo::menu[0] == 7) clickat(nubo::inx + 20, nubo::iny - nubo::alzamenu + 34 * answer + 16, 1);
    });
}

void RandomUser::drag() {
    const int e = static_cast<int>(pick_.below(static_cast<uint32_t>(nubo::visu)));
    int top, height;
    boxspot(e, top, height);
    // Pressed near its left end or on its right edge, which stretches an open item.
    const bool edge = pick_.chance(30);
    action_ = edge ? "drag a box's right edge" : "drag a box";
    int x = edge ? nubo::visufx[e] + nubo::dx / 2 - 2 : std::max(0, nubo::visux[e] + 5), y = top + height / 2;
    plan_.push_back([this, x, y] {
        fake::setmouse(x, y);
        fake::press(1);
        // holding_ changes inside the steps, so every pass between press and release reports
        // dragging.
        holding_ = true;
    });
    for (int n = pick_.between(1, 8); n > 0; n--) {
        // Moves add up and may leave the screen: 30% jump up to 250 pixels sideways, the rest up
        // to 30, and each moves up to 60 vertically.
        x += pick_.chance(30) ? pick_.between(-250, 250) : pick_.between(-30, 30);
        y += pick_.between(-60, 60);
        plan_.push_back([x, y] { fake::setmouse(x, y); });
        // The board moved under a held box now and then.
        if (pick_.chance(10)) {
            const int code = pick_.chance(50) ? plat::kleft : plat::kright;
            plan_.push_back([code] { fake::presskey(code); });
            plan_.push_back([code] { fake::releasekey(code); });
        }
    }
    plan_.push_back([this] {
        fake::release(1);
        holding_ = false;
    });
}

// The board from the keyboard: the focus, its menu, the enlarged view, the new-item keys, the
// quick field, the help and the keys that move the board.
void RandomUser::keyboardroad() {
    action_ = "keyboard";
    // Queues the modifier and key in one step and the modifier's release in the next, so the key's
    // frame sees the modifier down.
    const auto with = [this](int mod, int code) {
        plan_.push_back([mod, code] {
            fake::presskey(mod);
            fake::hitkey(code);
        });
        plan_.push_back([mod] { fake::releasekey(mod); });
    };
    // One to six keys, drawn from Tab, Alt with a code from kleft to kleft+3, Enter, the menu key
    // or Shift+F10, up or down, Home, Page Up or Page Down, Insert or Ctrl+N, the quick field,
    // help, and Escape.
    for (int n = pick_.between(1, 6); n > 0; n--) {
        const uint32_t k = pick_.below(100);
        if (k < 30) {
            const bool back = pick_.chance(30);
            plan_.push_back([back] {
                if (back) fake::presskey(plat::kshift);
                fake::type("\t");
            });
            if (back) plan_.push_back([] { fake::releasekey(plat::kshift); });
        } else if (k < 40) {
            with(plat::kalt, plat::kleft + pick_.between(0, 3));
        } else if (k < 50) {
            plan_.push_back([] { fake::type("\r"); });
        } else if (k < 58) {
            if (pick_.chance(50))
                plan_.push_back([] { fake::hitkey(plat::kmenu); });
            else
                with(plat::kshift, plat::kf10);
        } else if (k < 66) {
            const int code = pick_.chance(50) ? plat::kdown : plat::kup;
            plan_.push_back([code] { fake::hitkey(code); });
        } else if (k < 74) {
            const int keys[] = {plat::khome, plat::kpageup, plat::kpagedown};
            const int code = keys[pick_.below(3)];
            plan_.push_back([code] { fake::hitkey(code); });
        } else if (k < 80) {
            if (pick_.chance(50))
                plan_.push_back([] { fake::hitkey(plat::kinsert); });
            else
                with(plat::kctrl, 'N');
        } else if (k < 88) {
            static const char* const phrases[] = {"Fix the boiler tomorrow for 3 days",
                                                  "call Rossi fri",
                                                  "note: shop closed 24/12",
                                                  "stuff 12 dic",
                                                  "domani per 2 giorni",
                                                  "2027-02-29 leap",
                                                  "for 99999 days"};
            // 70% of quick-field texts are phrases with dates, spans and a leap day; the rest are
            // up to 60 random characters.
            const std::string text = pick_.chance(70) ? phrases[pick_.below(7)] : randomtext(60);
            with(plat::kctrl, 'L');
            plan_.push_back([text] { fake::type(text); });
            // This draw is made when the step runs, so it takes its place in the sequence after
            // the draws of the steps planned before it.
            plan_.push_back([this] { fake::hitkey(pick_.chance(80) ? plat::kreturn : plat::kescape); });
            plan_.push_back([] { fake::type("\r"); });
        } else if (k < 92) {
            if (pick_.chance(50))
                plan_.push_back([] { fake::type("?"); });
            else
                with(plat::kctrl, plat::kslash);
        } else {
            plan_.push_back([] { fake::hitkey(plat::kescape); });
        }
    }
}

void RandomUser::hold(int code, int passes) {
    action_ = "hold key " + std::to_string(code);
    plan_.push_back([code] { fake::presskey(code); });
    // Presses, waits passes-1 empty steps, then releases: with passes 3 the key is down through
    // three frames, with 1 through a single frame.
    for (int n = 1; n < passes; n++) plan_.push_back([] {});
    plan_.push_back([code] { fake::releasekey(code); });
}

void RandomUser::settingsrow() {
    action_ = "settings panel";
    // The same corner point opens the panel and, 70% of the time at the end, closes it.
    plan_.push_back([this] { clickat(nubo::schermox - 20, 20, 1); });
    if (pick_.chance(80)) {
        const int row = pick_.between(0, 5);
        if (row == 5) {
            // The update check: no answer, this build, another build or a line too long.
            const uint32_t a = pick_.below(4);
            if (a == 0)
                fake::sethttp("", "/nuborelease.txt", std::nullopt);
            else
                fake::sethttp("", "/nuborelease.txt", a == 1 ? nubo::Build : (a == 2 ? "1" : randomtext(200)));
        }
        // Row r is clicked at x schermox-360, y 60+40r; row 5 is at y 260.
        plan_.push_back([this, row] { clickat(nubo::schermox - 360, 60 + 40 * row, 1); });
    }
    if (pick_.chance(70)) plan_.push_back([this] { clickat(nubo::schermox - 20, 20, 1); });
}

void RandomUser::editoraction() {
    // A user waits for the form before clicking it, mostly.
    if (plat::millisecs() <= nubo::timerannulla && pick_.chance(70)) {
        action_ = "wait for the form";
        plan_.push_back([] { fake::advance(350); });
        return;
    }
    const uint32_t k = pick_.below(100);
    // Queues a left click at a random point in the given inclusive rectangle, picked at planning
    // time.
    auto click = [this](int x0, int x1, int y0, int y1) {
        const int x = pick_.between(x0, x1), y = pick_.between(y0, y1);
        plan_.push_back([this, x, y] { clickat(x, y, 1); });
    };
    if (k < 30) {
        action_ = "type";
        plan_.push_back([this] { typeone(); });
    } else if (k < 35) {
        // The form's focus: Tab or Shift+Tab round its controls, Enter or Space on one, Ctrl+Enter.
        static const char* const keys[] = {"\t", "\t", "\t", "\r", " ", "\n"};
        const std::string key = keys[pick_.below(6)];
        const bool back = key == "\t" && pick_.chance(30);
        // Prints the character code, so Tab reads "form key 9" and Space "form key 32".
        action_ = "form key " + std::to_string(key[0]) + (back ? " with Shift" : "");
        plan_.push_back([key, back] {
            if (back) fake::presskey(plat::kshift);
            fake::type(key);
        });
        if (back) plan_.push_back([] { fake::releasekey(plat::kshift); });
    } else if (k < 43) {
        action_ = "click the description";
        click(221, 787, 141, 289);
    } else if (k < 48) {
        action_ = "click the phone line";
        click(221, 779, 341, 379);
    } else if (k < 60) {
        action_ = "click a form control";
        switch (pick_.below(9)) {
            case 0: click(321, 359, 386, 404); break;  // up
            case 1: click(321, 359, 450, 468); break;  // down
            case 2: click(377, 475, 441, 459); break;  // 7, 15, 30
            case 3: click(576, 594, 116, 134); break;  // note
            case 4: click(666, 684, 116, 134); break;  // stuff
            case 5: click(531, 593, 401, 463); break;  // icon
            case 6: click(200, 800, 505, 575); break;  // icon row
            default: click(190, 810, 90, 510); break;  // anywhere on the form
        }
    } else if (k < 66) {
        paste();
    } else if (k < 73) {
        const int keys[] = {plat::kleft, plat::kright, plat::kup, plat::kdown, plat::kinsert, plat::kdelete};
        const int code = keys[pick_.below(6)];
        // Up, Down and Insert are hit once; Left, Right and Delete are held for 1 to 6 passes.
        if (code == plat::kup || code == plat::kdown || code == plat::kinsert) {
            action_ = "key " + std::to_string(code);
            plan_.push_back([code] { fake::hitkey(code); });
        } else {
            hold(code, pick_.between(1, 6));
        }
    } else if (k < 77) {
        action_ = "click anywhere";
        // Clicks may fall up to 20 pixels outside any edge of the screen.
        click(-20, nubo::schermox + 20, -20, nubo::schermoy + 20);
    } else if (k < 80) {
        action_ = "right click anywhere";
        const int x = pick_.between(0, nubo::schermox), y = pick_.between(0, nubo::schermoy);
        plan_.push_back([this, x, y] { clickat(x, y, 2); });
    } else if (k < 86) {
        action_ = "confirm";
        click(661, 784, 401, 449);
    } else if (k < 89) {
        action_ = "cancel";
        click(661, 784, 461, 491);
    } else if (k < 91) {
        action_ = "sheet key in the form";
        const int code = plat::kf1 + pick_.between(0, 2);
        plan_.push_back([this, code] {
            fake::hitkey(code);
            // Counted as a load only once a pass starts on the board.
            sheetkeypending_ = true;
        });
    } else if (k < 93) {
        action_ = "wheel in the form";
        // The range includes 0, a wheel event with no steps.
        const int steps = pick_.between(-3, 3);
        plan_.push_back([steps] { fake::movewheel(steps); });
    } else if (k < 99) {
        repeatcontrol();
    } else {
        action_ = "nothing";
        plan_.push_back([] {});
    }
}

// A click on the repeat line, which opens or closes the row below the form, or on one of the row's
// chips; strictly inside, as the form's clicks count.
void RandomUser::repeatcontrol() {
    using namespace nubo::modulo;
    // The 18 targets include one weekday chip, drawn from 0 to 6.
    const nubo::Rett chips[] = {menoogni,     piuogni,         passi[0],  passi[1],
                                passi[2],     passi[3],        mairipete, giornosettimana(pick_.between(0, 6)),
                                stessogiorno, stessasettimana, persempre, finoal,
                                menofinoal,   piufinoal,       volte,     menovolte,
                                piuvolte,     filaripeti};
    // While the row is not open (apriripeti not 1) the line is always clicked; when it is open,
    // the line is clicked 15% of the time.
    const bool line = nubo::apriripeti != 1 || pick_.chance(15);
    const nubo::Rett r = line ? rigaripeti : chips[pick_.below(sizeof chips / sizeof chips[0])];
    action_ = line ? "click the repeat line" : "click a chip of the repeat row";
    // x is one pixel inside each edge: a Rett at x 100, w 20 gives 101 to 119.
    const int x = pick_.between(r.x + 1, r.x + r.w - 1), y = pick_.between(r.y + 1, r.y + r.h - 1);
    plan_.push_back([this, x, y] { clickat(x, y, 1); });
}

void RandomUser::typeone() {
    // 55% printable ASCII, 10% backspace, 5% Enter, 5% '|', 20% a code from 1 to 255 and 5% a code
    // from 256 to 0x10FFFF.
    const uint32_t k = pick_.below(100);
    if (k < 55)
        fake::type(std::string(1, static_cast<char>(pick_.between(32, 126))));
    else if (k < 65)
        fake::type("\b");
    else if (k < 70)
        fake::type("\r");
    else if (k < 75)
        fake::type("|");
    else if (k < 95)
        fake::typecode(pick_.between(1, 255));
    else
        fake::typecode(pick_.between(256, 0x10FFFF));
}

std::string RandomUser::randomtext(size_t maxsize) {
    // The length ranges over 0 to maxsize inclusive, so the text may be empty.
    const size_t n = pick_.below(static_cast<uint32_t>(maxsize + 1));
    std::string s(n, ' ');
    for (char& c : s) {
        const uint32_t k = pick_.below(100);
        // 70% printable, 8% CR, 6% LF, 4% '|' and 12% any byte, zero included.
        if (k < 70)
            c = static_cast<char>(pick_.between(32, 126));
        else if (k < 78)
            c = '\r';
        else if (k < 84)
            c = '\n';
        else if (k < 88)
            c = '|';
        else
            c = static_cast<char>(pick_.between(0, 255));
    }
    return s;
}

void RandomUser::paste() {
    const uint32_t size = pick_.below(100);
    // Sizes up to 300 are drawn 85% of the time, up to 5000 12%, and up to 300000 3%.
    const size_t most = size < 85 ? 300 : (size < 97 ? 5000 : 300000);
    const bool copy = pick_.chance(20);
    action_ = copy ? "copy from the popup" : "paste " + std::to_string(most);
    // A copy leaves the clipboard as it was; a paste fills it before the right click runs.
    if (!copy) fake::clipboard() = randomtext(most);
    const int x = pick_.between(221, 684), y = pick_.between(141, 259);
    plan_.push_back([this, x, y] { clickat(x, y, 2); });
    plan_.push_back([this, copy] {
        // Read when the step runs, after the popup's frame; copy takes the row 40 below inym.
        const int y = copy ? nubo::inym + 40 : nubo::inym;
        clickat(nubo::inx + 20, y, 1);
    });
}

}  // namespace soak
