/*
 * Draws the keys' help as a dark box centred in the window, with a heading line and then one row
 * per text from lingua[testotasti + 1] to lingua[testotasti + righeaiuto]. Each row text is split
 * at its tab into a key and what it does. disegnaaiuto measures both columns before drawing
 * anything, so that the second column starts past the widest key text. resethelp returns the
 * module to the closed state.
 */
#include "interaction/help.h"

#include <algorithm>
#include <string>

#include "common/lingua.h"
#include "common/media.h"
#include "common/state.h"
#include "platform/platform.h"

namespace nubo {

Aiuto aiuto;

void disegnaaiuto() {
    // Nothing is drawn while the editor's entry window is up, even when aiuto.aperto is set.
    if (!aiuto.aperto || finestrainserimento) return;
    plat::setfont(scritturapiccola);
    // Two columns, the keys and what they do, as wide as their longest texts.
    int tasti = 0, detti = 0;
    for (int k = 1; k <= righeaiuto; k++) {
        const std::string& riga = lingua[testotasti + k];
        const std::size_t tab = riga.find('\t');
        tasti = std::max(tasti, plat::textwidth(riga.substr(0, tab)));
        detti = std::max(detti, plat::textwidth(riga.substr(tab + 1)));
    }
    // Both column widths, plus a 25 px margin on each side and a 20 px gap between them, give 70.
    // The height is 22 px a row plus 60 for the heading and margins, so 10 rows give h = 280.
    const int w = tasti + detti + 70, h = 22 * righeaiuto + 60;
    const int x = (schermox - w) / 2, y = (schermoy - h) / 2;
    plat::setcolour(40, 40, 40);
    plat::fillrect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
    plat::setcolour(255, 255, 255);
    plat::drawtext(lingua[testotasti], static_cast<float>(x + 25), static_cast<float>(y + 15));
    for (int k = 1; k <= righeaiuto; k++) {
        const std::string& riga = lingua[testotasti + k];
        const std::size_t tab = riga.find('\t');
        // The first row sits at y + 47, below the heading drawn at y + 15, and each later row is
        // 22 px lower.
        const float ry = static_cast<float>(y + 25 + 22 * k);
        plat::setcolour(240, 200, 120);
        plat::drawtext(riga.substr(0, tab), static_cast<float>(x + 25), ry);
        plat::setcolour(220, 220, 220);
        plat::drawtext(riga.substr(tab + 1), static_cast<float>(x + 45 + tasti), ry);
    }
    // After the help, colour and font go back to white and the smallest face.
    plat::setcolour(255, 255, 255);
    plat::setfont(scritturapiccolissima);
}

void resethelp() { aiuto = Aiuto{}; }

}  // namespace nubo
