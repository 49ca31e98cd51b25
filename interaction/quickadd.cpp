#include "interaction/quickadd.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/palette.h"
#include "board/reports.h"
#include "board/visible.h"
#include "common/errors.h"
#include "common/lingua.h"
#include "common/media.h"
#include "common/state.h"
#include "exchange/rows.h"
#include "exchange/text.h"
#include "interaction/find.h"
#include "interaction/navigation.h"
#include "platform/platform.h"
#include "schedule/days.h"
#include "schedule/history.h"
#include "schedule/items.h"
#include "schedule/quickadd.h"
#include "schedule/series.h"
#include "schedule/sheetfiles.h"

namespace nubo {

Rapida rapida;

namespace {

// The field lies where find's does, in the bottom right corner, and the line above it.
constexpr int larghezza = 560, altezza = 30, adestra = 10, sotto = 8;

bool ammesso(int c) { return (c >= 32 && c <= 126) || (c >= 160 && c <= 255); }

void aggiungi(const std::string& testo) {
    for (unsigned char c : testo) {
        if (c == '\r' || c == '\n' || rapida.testo.size() >= lunghezzarapida) break;
        if (ammesso(c)) rapida.testo.push_back(static_cast<char>(c));
    }
}

// The item the line makes, on the topmost free row of its days, as one step; the board goes to
// its first day and gives it the focus.
void crea() {
    const Aggiunta a = leggiaggiunta(rapida.testo, giornoattuale);
    if (a.testo.empty()) return;
    if (!spazioperitem()) return mostraerrore(tabellapiena());
    const int n = indice;
    Elemento e;
    e.giornoinizio = a.primo;
    e.giornofine = a.ultimo;
    e.stato = a.stato;
    std::vector<std::string> righe = righeditesto(a.testo, 55, 5);
    // "|" separates the fields of the sheet files: typed, it is kept as "_", as the editor keeps it.
    for (std::string& r : righe) std::replace(r.begin(), r.end(), '|', '_');
    for (std::size_t k = 0; k < righe.size() && k < 5; k++) e.righe[k] = righe[k];
    mettielemento(n, e);
    indice++;
    sceglirighe({}, {n}, n, giornoattuale);
    registrapasso(Gesto::aggiunto, n);
    rapida = Rapida{};
    plat::playsound(conferma);
    const int64_t primo = static_cast<int64_t>(giorno) - offsetgiorno;
    if (a.primo < primo || a.primo >= primo + maxoriz) giorno = a.primo + offsetgiorno;
    spostatogiorno();
    tabellone.fuocoitem = n;
    tabellone.fuocooccorrenza = nonripete;
    tabellone.fuococlasse = a.stato;
    mostrasalvataggio(salvadatabase());
}

void rett(int x, int y, int w, int h) {
    plat::fillrect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

// "job: Mon 14 dec. - Wed 16 dec.", as the line reads now.
std::string anteprima() {
    const Aggiunta a = leggiaggiunta(rapida.testo, giornoattuale);
    std::string detto = lingua[testotipi + a.stato - 1] + ": " + etichettagiorno(a.primo);
    if (a.ultimo != a.primo) detto += " - " + etichettagiorno(a.ultimo);
    return detto;
}

}  // namespace

void inputrapida() {
    const int l = plat::keyhitmods('L');
    if (!rapida.aperta) {
        if (l >= 0 && (l & plat::modctrl)) {
            chiuditrova();
            rapida.aperta = true;
            // What was typed before the field opened is not the field's.
            while (plat::nextchar() != 0) {
            }
        }
        return;
    }
    if (trova.aperta || plat::keyhit(plat::kescape)) {
        rapida = Rapida{};
        return;
    }
    const int v = plat::keyhitmods('V');
    if (v >= 0 && (v & plat::modctrl)) aggiungi(plat::getclipboard());
    for (int c; rapida.aperta && (c = plat::nextchar()) != 0;) {
        if (c == 13 || c == 10)
            crea();
        else if (c == 8 && !rapida.testo.empty())
            rapida.testo.pop_back();
        else if (ammesso(c))
            aggiungi(std::string(1, static_cast<char>(c)));
    }
}

void disegnarapida() {
    if (!rapida.aperta || finestrainserimento) return;
    const int x = schermox - larghezza - adestra, y = schermoy - altezza - sotto;
    colorepalette(14);
    rett(x - 1, y - 1 - altezza, larghezza + 2, 2 * altezza + 2);
    colorepalette(11);
    rett(x, y - altezza, larghezza, 2 * altezza);
    plat::setfont(scritturapiccola);
    const int testoy = y + (altezza - 16) / 2;
    plat::setcolour(255, 255, 255);
    plat::drawtext(lingua[testonuovo], static_cast<float>(x + 10), static_cast<float>(testoy));
    const int inizio = x + 20 + plat::textwidth(lingua[testonuovo]);
    const int fine = x + larghezza - 10;
    // The end of the text, as much of it as fits.
    std::size_t da = 0;
    std::string mostrato = rapida.testo;
    while (da < rapida.testo.size() && inizio + plat::textwidth(mostrato) + 4 > fine)
        mostrato.assign(rapida.testo, ++da);
    plat::drawtext(mostrato, static_cast<float>(inizio), static_cast<float>(testoy));
    lampeggiomostrato = true;
    if (lampeggio == 1) rett(inizio + plat::textwidth(mostrato) + 1, testoy + 1, 2, 16);
    plat::setcolour(240, 200, 120);
    plat::drawtext(anteprima(), static_cast<float>(inizio), static_cast<float>(testoy - altezza));
    plat::setfont(scritturapiccolissima);
}

void resetquickadd() { rapida = Rapida{}; }

}  // namespace nubo
