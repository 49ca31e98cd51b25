#include "app/loop.h"

#include <algorithm>
#include <cstdint>

#include "board/board.h"
#include "board/palette.h"
#include "board/reports.h"
#include "board/visible.h"
#include "common/errors.h"
#include "common/lingua.h"
#include "common/media.h"
#include "common/state.h"
#include "editor/editor.h"
#include "interaction/drag.h"
#include "interaction/drops.h"
#include "interaction/find.h"
#include "interaction/focus.h"
#include "interaction/help.h"
#include "interaction/menu.h"
#include "interaction/navigation.h"
#include "interaction/overlays.h"
#include "interaction/quickadd.h"
#include "interaction/reminders.h"
#include "interaction/settings.h"
#include "interaction/syncform.h"
#include "interaction/syncing.h"
#include "interaction/undo.h"
#include "platform/notifications.h"
#include "platform/platform.h"
#include "schedule/days.h"
#include "schedule/history.h"
#include "schedule/items.h"
#include "schedule/sheetfiles.h"

namespace nubo {

namespace {

bool marcatore(const char* nome) { return plat::filetype(nellacartella(nome)) != 0; }

// The window sizes and the columns left of the reference day; a later marker wins.
struct Taglia {
    const char* marcatore;
    int x, y, extrarighe, extrarighe2, offsetgiorno;
};
constexpr Taglia taglie[] = {
    {nullptr, 1200, 720, -1, -1, 6},
    {"extra", 1800, 970, 1, -1, 8},
    {"extra2", 1400, 860, -1, 1, 7},
};

// The marker files: settings, window size and columns.
void leggimarcatori() {
    for (const Taglia& t : taglie)
        if (!t.marcatore || marcatore(t.marcatore)) {
            schermox = t.x;
            schermoy = t.y;
            extrarighe = t.extrarighe;
            extrarighe2 = t.extrarighe2;
            offsetgiorno = t.offsetgiorno;
        }
    rightalign = marcatore("left") ? -1 : 1;
    colori = marcatore("light") ? 1 : 0;
    if (marcatore("details")) {
        dettagli = -1;
        attesaf = 60;
    } else {
        dettagli = 1;
        attesaf = 30;
    }
}

// Keys and buttons that act in every pass while held.
bool premuto() {
    return plat::keydown(plat::kleft) || plat::keydown(plat::kright) || plat::keydown(plat::kdelete) ||
           plat::mousedown(1) || plat::mousedown(2);
}

// Waits for the next pass: attesaf ms while anything moves, else until input arrives or the next
// timer is due (the mouse flush, the selection hold, the editor's click delay, the end of the undo
// line and of find's frame, a blink that shows, the next midnight). A clock set by hand, a resume
// from suspend or a new time zone end the wait as input does (the platform watches for them).
// A pass that showed a change or acted on input is followed by one more, which shows what the input
// changed, and so on until a pass finds everything settled.
void attendi(bool mosso) {
    const int64_t ora = plat::millisecs();
    // A window nobody sees draws nothing: a blink, a flicker or a held key wait until it shows
    // again, its timers do not.
    const bool vista = plat::windowshown();
    int64_t prossimo = timerflushmouse;
    for (int64_t t : {noselez, timerannulla, fineavviso, finesegno})
        if (t >= ora) prossimo = std::min(prossimo, t);
    if (lampeggiomostrato && vista) prossimo = std::min(prossimo, attesa);
    prossimo = std::min(prossimo, svegliasync());
    prossimo = std::min(prossimo, svegliaricordi());
    // The day turns at local midnight: the wait ends there.
    const int64_t adesso = plat::epochseconds();
    prossimo = std::min(prossimo, ora + (plat::nextmidnight(adesso) - adesso) * 1000);
    const int64_t quiete = prossimo + 1 - ora;  // the timers act once the clock is past them
    if (mosso || (vista && (tremolio || premuto())) || quiete <= attesaf)
        plat::sleepms(attesaf);
    else
        ingresso = plat::waitinput(static_cast<int>(std::min<int64_t>(quiete, INT32_MAX)));
}

// The save of an end the program did not ask for (the display is lost): the one a quit makes,
// its notices on standard error only, since nothing can be drawn any more.
void salvaprimadifinire() {
    for (const Avviso& a : salvadatabase().avvisi) plat::errorline("nubo: " + a.codice + ": " + a.spiegazione);
}

// Today moved (midnight passed, the clock or the zone changed): the board takes the new today,
// and one that showed today shows the new one; one scrolled elsewhere stays where it is.
void giraoggi() {
    const int prima = giornoattuale;
    if (!nuovooggi()) return;
    if (giorno == prima) giorno = giornoattuale;
    meseegiorno(giorno);
    refresh();
}

}  // namespace

void startup() {
    resetall();
    plat::startservices();
    caricafont();
    plat::openclipboard();
    costruiscilingua();
    caricasuoni();
    plat::setwindowtitle("Nubo! (build:" + Build + ")" + std::string(45, ' ') + lingua[37]);
    path = cartelladati();
    caricaimmagini();
    if (plat::filetype(path) == 0) plat::createfolder(path);
    // A second copy on the same folder would save its stale items over this one's.
    const int blocco = plat::lockfolder(path);
    leggimarcatori();
    leggiora();
    notes::onnews(plat::wakeloop);
    aprifinestra();
    settacolori();
    plat::setblendalpha();
    plat::setfont(scritturapiccolissima);
    if (blocco == 0) {
        plat::clearframe();
        plat::setcolour(255, 255, 255);
        plat::setfont(scrittura);
        plat::drawtext("Nubo is already running on this data folder", 20, 50);
        mostraerrore("ERROR 090", "Nubo is already running on " + path + "; this copy ends without saving");
        plat::endprogram(1);
    }
    if (blocco < 0) {
        // Without the lock another copy could be writing the same files: this one only reads.
        solalettura = true;
        mostraerrore("ERROR 091", "the data folder " + path + " cannot be locked; changes will not be saved");
    } else {
        completasalvataggi();
    }
    oldz = plat::wheel();
    numerooggi();
    giorno = giornoattuale;
    meseegiorno(giorno);
    mostracaricamento(caricadatabase(numerodatabase));
    refresh();
    // Only now does the table hold the sheet: saved earlier, an empty one would replace it.
    plat::onemergencyend(salvaprimadifinire);
}

void frame() {
    tremolio = lampeggiomostrato = false;
    giraoggi();
    passoricordi();
    clicricordo();
    lampeggia();
    mox = plat::mousex();
    moy = plat::mousey();
    // Before the board is drawn, so that this pass shows what came in.
    filelasciati();
    if (!finestrainserimento) {
        // Not under the editor or a drag: what comes in may move the entries they name.
        if (!plat::mousedown(1)) passosync();
        disegnatabellone();
        disegnamenu();
        if (modulosync.aperto) {
            inputmodulosync();
            plat::setpointer(plat::Puntatore::freccia);
        } else {
            inputtabellone();
        }
    } else {
        finestraeditor();
        ignorascorciatoie();
        plat::setpointer(plat::Puntatore::freccia);
    }
    disegnaoverlay();
    if (!finestrainserimento) disegnasync();
    const bool cambiato = plat::showframe(false);
    const bool agito = ingresso;
    ingresso = plat::pollsystem();
    attendi(cambiato || agito || ingresso);
}

void shutdown() {
    plat::setcolour(255, 255, 255);
    if (onexample == 0) {
        plat::drawimage(clo, schermox / 2 - 70, schermoy / 2 - 70);
        plat::showframe(false);
        plat::playsound(tick);
    }
    chiudisync();
    smettidinviare();
    mostrasalvataggio(salvadatabase());
    plat::sleepms(200);
}

void resetall() {
    resetstate();
    resetdays();
    resetitems();
    resetsheetfiles();
    resetpalette();
    resetvisible();
    resetboard();
    resetmenu();
    resetundo();
    resetdrag();
    resetsyncing();
    resethistory();
    resetnavigation();
    resettrova();
    resetfocus();
    resetquickadd();
    resethelp();
    resetsettings();
    resetsyncform();
    resetreminders();
    reseteditor();
    resetlingua();
}

}  // namespace nubo
