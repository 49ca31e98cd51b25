// The visible entries: one row per box on screen, rebuilt from the item table by refresh whenever
// the items, the scrolled day or the window size change. Drawing and hit tests read only these.
#pragma once

namespace nubo {

constexpr int maxvisibili = 70;  // rows of every table; further boxes are not recorded

// The module's state, at its start-up values; resetvisible() puts it back whole.
struct Visibili {
    int visui[maxvisibili] = {};     // item shown by the entry
    int visux[maxvisibili] = {};     // x of the box's left edge
    int visufx[maxvisibili] = {};    // right reference: the box ends at visufx + dx/2
    int visuv[maxvisibili] = {};     // y of the top of the entry's row
    int colore[maxvisibili] = {};    // colour class 1..10
    int visulink[maxvisibili] = {};  // the item's link, -1 for none
    int visu = 0;                    // rows in use
};
extern Visibili visibili;
inline int (&visui)[maxvisibili] = visibili.visui;
inline int (&visux)[maxvisibili] = visibili.visux;
inline int (&visufx)[maxvisibili] = visibili.visufx;
inline int (&visuv)[maxvisibili] = visibili.visuv;
inline int (&colore)[maxvisibili] = visibili.colore;
inline int (&visulink)[maxvisibili] = visibili.visulink;
inline int& visu = visibili.visu;

// Rebuilds the tables: each item's own box when any of it falls in the shown days (one day more
// than the drawn columns), and an overdue extension up to today for plain and stuff items past
// their last day.
void refresh();

void resetvisible();

}  // namespace nubo
