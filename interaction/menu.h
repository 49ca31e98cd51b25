// The item menu: a right click opens a column of up to four image buttons at the pointer, chosen
// by what lies under it; a left click on a button runs its command. MOVE starts move mode, in which
// the next left click puts the item on another day and row; COPY puts its text on the clipboard.
// On an occurrence of a repeating item, MODIFY and MOVE ask first: THIS ONE or ALL of the series
// (and, after MODIFY, STOP HERE: the series ends before this occurrence).
#pragma once

#include "schedule/series.h"

namespace nubo {

// The module's state, at its start-up values; resetmenu() puts it back whole. The menu's anchor is
// inx, iny and the entry it was opened on selezione (board/board.h).
struct Menu {
    // The buttons, top row first: 0 none, 1 ADD, 2 MODIFY, 3 CLOSE, 4 LINK, 5 MOVE, 6 COPY,
    // 7 THIS ONE, 8 ALL, 9 STOP HERE. All 0: the menu is closed.
    unsigned char menu[4] = {};
    int alzamenu = 0;           // pixels the menu is drawn above iny
    unsigned char scelta = 0;   // row hit by this left click, 0..3, or 99 for none
    int spostamento = 0;        // 1 while move mode is on
    int indicespostamento = 0;  // item that move mode will move
    // The item, colour class and occurrence of the right-clicked entry, which the commands act on.
    int itemdelmenu = -1, classedelmenu = 0, occorrenzadelmenu = nonripete;
    unsigned char inattesa = 0;  // MODIFY or MOVE waiting for THIS ONE or ALL
    // Move mode moves this occurrence alone; with nonripete, the item or its whole series by as
    // many days as the box it was started on, which began on iniziospostato.
    int occorrenzaspostata = nonripete;
    int iniziospostato = 0;
    int rigatastiera = -1;  // the row Up and Down chose, framed; Enter acts on it. -1 none
};
extern Menu statomenu;
inline unsigned char (&menu)[4] = statomenu.menu;
inline int& alzamenu = statomenu.alzamenu;
inline unsigned char& scelta = statomenu.scelta;
inline int& spostamento = statomenu.spostamento;
inline int& indicespostamento = statomenu.indicespostamento;

void chiudimenu();
// Right click: the buttons for what is under the pointer, anchored at the pointer.
void aprimenu();
// The menu's buttons, lifted by their height near the bottom of the window.
void disegnamenu();
// Left click: which row it hit; a click beside the buttons closes the menu.
void colpiscimenu();
// Left click, last step: the command of the row hit.
void comandomenu();
// The keyboard: Down and Up choose among the rows shown, Enter acts as a click on the one chosen.
void rigamenu(int verso);
void invio();
// Left click in move mode: the moved item (or occurrence, or series) starts on the day under the
// pointer, keeping its length, with its top 25 px above the pointer; the sheet is saved.
void posaspostamento();

void resetmenu();

}  // namespace nubo
