/*
 * Draws each pass's overlays back to front, so later ones cover earlier ones. The order is: move
 * ghost, settings panel, sync form, home button, settings icon, example note, hint line, notice,
 * sheet label, and finally find, quick add and help. lampeggia negates the shared blink phase on a
 * 400 ms clock, and the settings icon and quick-add cursor read that phase.
 */
#include "interaction/overlays.h"

#include "board/board.h"
#include "board/palette.h"
#include "common/lingua.h"
#include "common/media.h"
#include "common/state.h"
#include "interaction/find.h"
#include "interaction/help.h"
#include "interaction/menu.h"
#include "interaction/navigation.h"
#include "interaction/quickadd.h"
#include "interaction/settings.h"
#include "interaction/syncform.h"
#include "interaction/undo.h"
#include "platform/platform.h"
#include "schedule/sheetfiles.h"

namespace nubo {

namespace {

std::string misura;  // reused for measuring the sheet label

}  // namespace

void lampeggia() {
    // attesa holds the clock time of the next turn, so a turn at 1000 ms sets the next for 1400
    // ms.
    if (plat::millisecs() > attesa) {
        lampeggio = -lampeggio;
        attesa = plat::millisecs() + 400;
    }
}

void disegnaoverlay() {
    if (spostamento == 1) {
        plat::setcolour(255, 255, 255);
        // The ghost box is centred on the pointer, half a box width left and half a box height up.
        plat::drawimage(move, static_cast<float>(mox - dx / 2), static_cast<float>(moy - dy / 2));
    }
    if (settings == 1) disegnapannello();
    if (modulosync.aperto) disegnamodulosync();
    if (casa == 1) {
        plat::setcolour(255, 255, 255);
        plat::drawimage(home, static_cast<float>(schermox / 2 - 22), static_cast<float>(schermoy - 47));
    }
    // While the panel is open the blink is marked as shown, and the icon dims to grey on phase 1.
    if (settings == 1) lampeggiomostrato = true;
    if (settings == 1 && lampeggio == 1)
        plat::setcolour(150, 150, 150);
    else
        plat::setcolour(255, 255, 255);
    plat::drawimage(setti, static_cast<float>(schermox - 40), 0);
    if (onexample == 1) {
        plat::setcolour(255, 255, 255);
        plat::drawimage(example, 400, 200);
        plat::drawimage(clo, 320, 170);
    }
    if (onscreen == 1) {
        plat::setcolour(70, 70, 70);
        plat::setfont(scrittura);
        plat::drawtext(lingua[32], static_cast<float>(schermox / 2 - 300), static_cast<float>(schermoy - 45));
        plat::setfont(scritturapiccolissima);
    }
    disegnaavviso();
    if (!sovra.empty()) {
        plat::setfont(scrittura);
        colorepalette(11);
        // The label is measured with "15" appended and centred on x = 30 by that width, so a width
        // of 40 draws it from x = 10.
        misura.assign(sovra);
        misura += "15";
        const int w = plat::textwidth(misura);
        plat::drawtext(sovra, static_cast<float>(30 - w / 2), static_cast<float>(schermoy - 27));
    }
    // Find, quick add and help come last, above every other overlay.
    disegnatrova();
    disegnarapida();
    disegnaaiuto();
}

}  // namespace nubo
