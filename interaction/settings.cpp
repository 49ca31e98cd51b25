/*
 * Runs the settings panel: clickicona flips `settings` between 1 and -1 on a click in the
 * top-right 40 x 40 square, clickpannello turns the click's height into a row while the panel is
 * open, and disegnapannello draws eight boxes 40 pixels apart with their texts. Each check box
 * flips a global, applies it at once and mirrors it in an empty marker file through marcatore. The
 * window rows reopen the window through aprifinestra. The rows below the boxes start the update
 * check, step the reminder hour and open the sync form.
 */
#include "interaction/settings.h"

#include <cstdlib>

#include "board/palette.h"
#include "board/visible.h"
#include "common/lingua.h"
#include "common/media.h"
#include "common/state.h"
#include "interaction/reminders.h"
#include "interaction/syncform.h"
#include "interaction/syncing.h"
#include "interaction/update.h"
#include "platform/platform.h"

namespace nubo {

Pannello pannello;

namespace {

void marcatore(const char* nome, bool presente) {
    const std::string file = nellacartella(nome);
    if (presente)
        plat::createemptyfile(file);
    else
        plat::deletefile(file);
}

// A larger window, or back to 1200 x 720; the screen may not give the width asked for.
void finestra(int& scelta, int& altra, int w, int h, const char* nome, const char* nomealtra) {
    // Flipping the sign toggles this size; the other larger size is set to -1, so at most one of
    // the two is chosen.
    scelta = -scelta;
    altra = -1;
    if (scelta == 1) {
        schermox = w;
        schermoy = h;
    } else {
        schermox = 1200;
        schermoy = 720;
    }
    marcatore(nome, scelta == 1);
    marcatore(nomealtra, false);
    // When the screen gave too little width, both markers go, so the next start asks for no larger
    // window.
    if (aprifinestra()) {
        marcatore(nome, false);
        marcatore(nomealtra, false);
    }
    plat::setblendalpha();
    settacolori();
    refresh();
}

void grigio(int n) { plat::setcolour(n, n, n); }

void segno(int r, int y) {
    plat::setcolour(240, 240, 240);
    // A 14 x 14 light square inset 3 pixels in the 20-pixel box at r - 370; the grey is put back
    // for the next box.
    plat::fillrect(static_cast<float>(r - 367), static_cast<float>(y + 3), 14, 14);
    grigio(70);
}

}  // namespace

void clickicona() {
    if (mox > schermox - 40 && moy < 40) {
        settings = -settings;
        plat::playsound(tick);
    }
}

bool aprifinestra() {
    plat::openwindow(schermox, schermoy);
    // Columns are 100 pixels wide and rows 48 high: 1800 x 970 gives 18 columns and 20 rows.
    const bool piccola = plat::windowwidth() < schermox;
    if (piccola) {
        schermox = 1200;
        schermoy = 720;
        plat::openwindow(schermox, schermoy);
    }
    maxoriz = schermox / 100;
    maxverticale = schermoy / 48;
    return piccola;
}

void clickpannello() {
    // Boxes sit at x from r - 370 to r - 350 and at y = 50 + 40k; each row takes a 19-pixel band,
    // so moy 295 falls in row 6, the reminder hour.
    if (settings != 1 || !(schermox - 370 < mox && mox < schermox - 350) || moy < 51) return;
    if (moy <= 69) {
        colori = static_cast<unsigned char>(1 - colori);
        settacolori();
        marcatore("light", colori == 1);
    } else if (moy >= 91 && moy <= 109) {
        dettagli = -dettagli;
        attesaf = dettagli == -1 ? 60 : 30;
        marcatore("details", dettagli == -1);
    } else if (moy >= 131 && moy <= 149) {
        finestra(extrarighe, extrarighe2, 1800, 970, "extra", "extra2");
    } else if (moy >= 171 && moy <= 189) {
        finestra(extrarighe2, extrarighe, 1400, 840, "extra2", "extra");
    } else if (moy >= 211 && moy <= 229) {
        rightalign = -rightalign;
        marcatore("left", rightalign == -1);
    } else if (moy >= 251 && moy <= 269) {
        controllaaggiornamenti();
    } else if (moy >= 291 && moy <= 309) {
        cambiaora();
    } else if (moy >= 331 && moy <= 349) {
        // The panel closes before the form opens over the same corner.
        settings = -1;
        aprimodulosync();
    }
}

void disegnapannello() {
    const int r = schermox;
    grigio(100);
    plat::fillrect(static_cast<float>(r - 380), 20, 370, 360);
    grigio(70);
    // Slot 5 is the update row, never checked here; its mark is drawn below once a version has
    // been read.
    const bool acceso[8] = {colori == 1,      dettagli == -1, extrarighe == 1,  extrarighe2 == 1,
                            rightalign == -1, false,          ricordi.ora != 0, !statosync().empty()};
    for (int k = 0; k < 8; k++) {
        const int y = 50 + 40 * k;
        plat::fillrect(static_cast<float>(r - 370), static_cast<float>(y), 20, 20);
        if (acceso[k]) segno(r, y);
    }
    plat::setcolour(200, 200, 200);
    plat::setfont(scrittura);
    const float x = static_cast<float>(r - 340);
    plat::drawtext(lingua[29], x, 49);
    plat::drawtext(lingua[30], x, 89);
    plat::drawtext(lingua[31] + " (1920)", x, 129);
    plat::drawtext(lingua[31] + " (1440)", x, 169);
    plat::drawtext(lingua[36], x, 209);
    plat::drawtext(testoora(), x, 289);
    plat::drawtext(lingua[testorigasync], x, 329);
    if (ultimaversione.empty()) {
        plat::drawtext(lingua[33], x, 249);
    } else if (ultimaversione.size() > 4) {
        ultimaversione.clear();
    } else {
        segno(r, 250);
        // Compared as numbers: green when the release equals this build, red otherwise.
        if (std::atoi(ultimaversione.c_str()) == std::atoi(Build.c_str())) {
            plat::setcolour(120, 255, 120);
            plat::drawtext(lingua[35], x, 249);
        } else {
            plat::setcolour(255, 120, 120);
            plat::drawtext(lingua[34], x, 249);
        }
    }
}

void resetsettings() { pannello = Pannello{}; }

}  // namespace nubo
