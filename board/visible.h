// The visible entries: one row per box on screen, rebuilt from the item table by refresh whenever
// the items, the scrolled day or the window size change. Drawing and hit tests read only these.
#pragma once

#include <cstdint>
#include <string>

#include "schedule/days.h"
#include "schedule/items.h"

namespace nubo {

constexpr int maxvisibili = 70;  // rows of every table; further boxes are not recorded

// Colour classes of their own: an item's box takes the item's state as its class, and the overdue
// extension of a plain or stuff item one of these; the delay record a closed extension leaves
// behind has the class, and so the state, that follows from it.
constexpr int prolungasemplice = 4;  // overdue extension of a plain item
constexpr int prolungacose = 5;      // overdue extension of a stuff item
constexpr int ritardosemplice = 7;   // delay record of a plain item
constexpr int ritardocose = 8;       // delay record of a stuff item

constexpr bool prolungamento(int c) { return c == prolungasemplice || c == prolungacose; }
constexpr bool registroritardo(int c) { return c == ritardosemplice || c == ritardocose; }

// Hand-edited sheets may hold any day or row: a position far off screen is held at a distance
// where float and int both hold it exactly and every later sum stays within 32 bits.
constexpr int64_t lontano = 1 << 24;
constexpr int posizione(int64_t v) { return tenuto(v, -lontano, lontano); }

// The module's state, at its start-up values; resetvisible() puts it back whole.
struct Visibili {
    int visui[maxvisibili] = {};     // item shown by the entry
    int visux[maxvisibili] = {};     // x of the box's left edge
    int visufx[maxvisibili] = {};    // right reference: the box ends at visufx + dx/2
    int visuv[maxvisibili] = {};     // y of the top of the entry's row
    int colore[maxvisibili] = {};    // colour class 1..10
    int visulink[maxvisibili] = {};  // the item's link, -1 for none
    int visu = 0;                    // rows in use
    // Of a repeating item's occurrence: the first day its rule gives it (nonripete for an item
    // that does not repeat), its last day, and its own fields where they differ from the item's.
    int visuo[maxvisibili] = {};
    int visuinizio[maxvisibili] = {};
    int visufine[maxvisibili] = {};
    bool visupropri[maxvisibili] = {};
    Elemento visucampi[maxvisibili];
};
extern Visibili visibili;
inline int (&visui)[maxvisibili] = visibili.visui;
inline int (&visux)[maxvisibili] = visibili.visux;
inline int (&visufx)[maxvisibili] = visibili.visufx;
inline int (&visuv)[maxvisibili] = visibili.visuv;
inline int (&colore)[maxvisibili] = visibili.colore;
inline int (&visulink)[maxvisibili] = visibili.visulink;
inline int& visu = visibili.visu;
inline int (&visuo)[maxvisibili] = visibili.visuo;

// What entry e shows: its occurrence's own fields where it has them, else its item's.
const std::string& rigadi(int e, int k);  // line k, 0..4
const std::string& telefonodi(int e);
unsigned char tagdi(int e);
// All of them, on the days of the entry's item or occurrence.
Elemento campientrata(int e);
// The first and last day of the entry's item or occurrence.
int iniziodi(int e);
int finedi(int e);

// Rebuilds the tables: each item's own box when any of it falls in the shown days (one day more
// than the drawn columns), and an overdue extension up to today for plain and stuff items past
// their last day. A repeating item has one extension, from its first occurrence still open after
// its last day, under a box for each occurrence in those days.
void refresh();

void resetvisible();

}  // namespace nubo
