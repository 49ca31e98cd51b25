// Moving through time and sheets, and acting on a pressed box: the wheel and the arrow keys move
// the board a day a step, the home button returns to today, F1-F3 switch sheets, a click on a box
// toggles its enlarged view and a press drags it up or down.
#pragma once

#include <cstdint>
#include <string>

namespace nubo {

// The module's state, at its start-up values; resetnavigation() puts it back whole.
struct Navigazione {
    int scroll = 0;               // wheel steps counted in this pass
    int64_t timerflushmouse = 0;  // clock time of the next mouse flush
    unsigned char casa = 0;       // 1 while the home button is offered (16 days or more from today)
    std::string sovra;            // sheet label, empty until the first sheet key
    int puntoy = 0;               // grab offset: pointer y minus the box top when the press began
    int oldmoy = 0;               // pointer y at the previous press pass
};
extern Navigazione navigazione;
inline int& scroll = navigazione.scroll;
inline int64_t& timerflushmouse = navigazione.timerflushmouse;
inline unsigned char& casa = navigazione.casa;
inline std::string& sovra = navigazione.sovra;
inline int& puntoy = navigazione.puntoy;
inline int& oldmoy = navigazione.oldmoy;

// The board's input, every board-mode pass, in its fixed order: wheel, arrows, sheet keys, find,
// the keyboard's focus (interaction/focus.h), the steps of a left click, the drag, the right click.
void inputtabellone();
// Every editor pass: the board's Ctrl keys pressed there are dropped, not kept for the board.
void ignorascorciatoie();
// Shows sheet n (1..3), as its function key does.
void cambiafoglio(int n);
// What every move through time does besides changing giorno: the entries rebuilt, the enlarged
// view, example note and menu closed, the home button offered from 16 days away.
void spostatogiorno();

void resetnavigation();

}  // namespace nubo
