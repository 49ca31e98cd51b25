// Where the editor's controls lie: one named rectangle per control, used both to draw it and to
// hit-test it, so the two cannot drift apart.
#pragma once

#include <cstdint>

namespace nubo {

struct Rett {
    int x, y, w, h;
    // A click counts strictly inside: the rectangle's first column and first row do not react,
    // its last column and last row do. Every click test goes through here.
    constexpr bool dentrox(int px) const { return px > x && px < x + w; }
    constexpr bool dentroy(int py) const { return py > y && py < y + h; }
    constexpr bool dentro(int px, int py) const { return dentrox(px) && dentroy(py); }
    constexpr bool operator==(const Rett&) const = default;
};

namespace modulo {

// Filled squares; the tick inside is inset by 3 px.
constexpr Rett casellanota{575, 115, 20, 20};
constexpr Rett casellaroba{665, 115, 20, 20};
constexpr int marginesegno = 3;

// Pictures are drawn at the rectangle's corner; the rectangle is the area that reacts, which is not
// the picture's own size (the arrows are 17 px tall, the buttons 130 px wide, the icon 50 x 50).
constexpr Rett frecciasu{320, 385, 40, 20};
constexpr Rett frecciagiu{320, 449, 40, 20};
constexpr Rett bottoneconferma{660, 400, 125, 50};
constexpr Rett bottoneannulla{660, 460, 125, 32};
constexpr int larghezzabottone = 130;  // CONTINUE's and CANCEL's pictures
constexpr Rett bottoneicona{530, 400, 64, 64};

// The day count between the arrows.
constexpr Rett contagiorni{320, 405, 40, 40};

// The 7 / 15 / 30 choices, side by side.
constexpr Rett sceltegiorni[3] = {{376, 440, 30, 20}, {411, 440, 30, 20}, {446, 440, 30, 20}};

// The description field as drawn, and the area whose click makes it active: the latter reaches
// 8 px further right and 40 px further down than the field.
constexpr Rett campodescrizione{220, 140, 560, 110};
constexpr Rett presadescrizione{220, 140, 568, 150};
// The phone field as drawn, and its clickable area, 5 px taller.
constexpr Rett campotelefono{220, 340, 560, 35};
constexpr Rett presatelefono{220, 340, 560, 40};

// The icon row opened by the icon button, and its cells: a cell's picture is drawn at its corner
// and the cell reacts up to and including the next cell's first column; the last cell reaches
// past the window's edge.
constexpr Rett filaicone{200, 505, 600, 60};
constexpr int ultimaicona = 10;
constexpr int xicone[ultimaicona + 1] = {205, 261, 317, 373, 429, 485, 541, 597, 653, 706, 750};
constexpr int yicone = 510, hicone = 60;
constexpr Rett cellaicona(int i) {
    return {xicone[i], yicone, i < ultimaicona ? xicone[i + 1] + 1 - xicone[i] : INT32_MAX - xicone[i], hicone};
}

// How the item repeats, in words, between the description and the phone line: a click opens the
// repeat row below the form (in place of the icon row), whose chips choose the step and every N,
// the weekdays of a weekly or the kind of a monthly repeat, and its end.
constexpr Rett rigaripeti{220, 280, 560, 24};
constexpr Rett filaripeti{200, 505, 600, 95};
constexpr Rett menoogni{262, 512, 20, 22}, piuogni{310, 512, 20, 22};
constexpr Rett passi[4] = {{345, 512, 74, 22}, {425, 512, 74, 22}, {505, 512, 74, 22}, {585, 512, 74, 22}};
constexpr Rett mairipete{665, 512, 125, 22};
constexpr Rett giornosettimana(int k) { return {210 + 45 * k, 541, 40, 22}; }  // k 0 Monday .. 6 Sunday
constexpr Rett stessogiorno{210, 541, 130, 22}, stessasettimana{345, 541, 130, 22};
constexpr Rett persempre{210, 570, 100, 22};
constexpr Rett finoal{320, 570, 170, 22}, menofinoal{495, 570, 20, 22}, piufinoal{520, 570, 20, 22};
constexpr Rett volte{555, 570, 140, 22}, menovolte{700, 570, 20, 22}, piuvolte{725, 570, 20, 22};

// The description's character grid: cell (c, r) starts at x + c * colonna, y + r * riga; a click
// places the cursor in the cell under it. A row's text is drawn margine px into its first cell. The
// cursor bar sits at cursore.x, cursore.y inside its cell, cursore.h tall and cursore.w - insert
// wide (thinner in insert mode).
struct Griglia {
    int x, y, colonna, riga;
};
constexpr Griglia griglia{220, 140, 10, 20};
constexpr int margine = 4;
constexpr Rett cursore{6, 5, 3, 16};

}  // namespace modulo

}  // namespace nubo
