/*
 * Shows and edits how the item being inserted or modified repeats. The form keeps two descriptions
 * in editore: the rule text, shown in words on the line rigaripeti, and a Cadenza that the chips
 * of the open row display and change. caricaripeti takes both from the item's series. Each click
 * in clickripeti works on a copy of the Cadenza, and when the copy differs, cambia stores it and
 * derives a new rule from it and the selected day. disegnaripeti and chipripeti walk the same
 * chips under the same conditions, so the list matches what is drawn.
 */
#include "editor/repeat.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/lingua.h"
#include "common/media.h"
#include "common/state.h"
#include "editor/editor.h"
#include "editor/layout.h"
#include "editor/paint.h"
#include "platform/platform.h"
#include "schedule/cadence.h"
#include "schedule/days.h"
#include "schedule/series.h"

namespace nubo {

using namespace pittura;

namespace {

// A word of the text table without the punctuation and blanks it has inside a sentence.
std::string nudo(const std::string& s) {
    // Trims commas and blanks at both ends only: ", until " gives "until", and a string of nothing
    // else gives "".
    const std::size_t a = s.find_first_not_of(", "), b = s.find_last_not_of(", ");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Keeps the remainder in 0..6 for negative days too: -1 gives 6.
int settimanadi(int d) { return (d % 7 + 7) % 7; }

// Days of one step of the cadence, for moving its last day.
int lunghezzapasso(const Cadenza& c) {
    // The step is clamped onto this table and multiplied by at least one: passo 3 with ogni 2
    // gives 60 days.
    static const int giorni[] = {1, 1, 7, 30, 365};
    return giorni[std::clamp(c.passo, 0, 4)] * std::max(1, c.ogni);
}

void chip(const Rett& r, const std::string& t, bool scelto) {
    grigio(scelto ? 190 : 90);
    rett(r);
    grigio(scelto ? 50 : 220);
    testo(t, r.x + (r.w - plat::textwidth(t)) / 2, r.y + 4);
}

// Two words with a blank between, by appending: GCC 12 warns falsely (-Wrestrict) of sums of
// temporary strings.
std::string insieme(std::string a, const std::string& b) {
    a += ' ';
    a += b;
    return a;
}

std::string datadi(int d) {
    int a, m, g;
    datadanumero(d, a, m, g);
    return insieme(insieme(std::to_string(g), lingua[6 + m]), std::to_string(a));
}

int ordinale(int d) {
    int a, m, g;
    datadanumero(d, a, m, g);
    // Gives which seventh of the month the day falls in: days 8..14 give 2, while days 29..31 give
    // 5, which is returned as -1.
    const int n = (g - 1) / 7 + 1;
    return n == 5 ? -1 : n;
}

void cambia(const Cadenza& c) {
    plat::playsound(tick);
    editore.cadenza = c;
    editore.cadenzacambiata = true;
    // The rule is rebuilt from the selected day itself, so its offset is 0.
    editore.regola = regoladi(c, giornoselezionato);
    editore.scartoregola = 0;
}

}  // namespace

bool ripetibile() { return (inserimento || modifica) && !concludi && occorrenzaeditata == nonripete; }

void caricaripeti(int item) {
    const Serie& s = seriedi(item);
    editore.regola = item >= 0 ? s.regola : "";
    editore.scartoregola = item >= 0 ? s.scarto : 0;
    editore.cadenzacambiata = false;
    apriripeti = 0;
    // A rule the control cannot make shows as not repeating in the row until a chip is chosen.
    if (!cadenzadi(editore.regola, giornoselezionato - editore.scartoregola, editore.cadenza))
        editore.cadenza = Cadenza{};
}

void disegnaripeti() {
    using namespace modulo;
    if (!ripetibile()) return;
    const int primo = giornoselezionato;
    plat::setfont(scritturapiccola);
    grigio(60);
    rett(rigaripeti);
    grigio(170);
    const std::string parole =
        editore.regola.empty() ? lingua[testononripete] : comesiripete(editore.regola, primo - editore.scartoregola);
    testo(parole, rigaripeti.x + 4, rigaripeti.y + 5);
    if (apriripeti == 1) {
        const Cadenza& c = editore.cadenza;
        grigio(70);
        rett(filaripeti);
        grigio(220);
        testo(nudo(lingua[testoogni]), filaripeti.x + 10, menoogni.y + 4);
        chip(menoogni, "-", false);
        grigio(255);
        testo(std::to_string(c.ogni), menoogni.x + 26, menoogni.y + 4);
        chip(piuogni, "+", false);
        // Step names come in pairs, the second used for more than one: k 1 with ogni 3 reads
        // testopassi + 3.
        for (int k = 0; k < 4; k++) chip(passi[k], lingua[testopassi + 2 * k + (c.ogni > 1 ? 1 : 0)], c.passo == k + 1);
        // A rule of another calendar that the chips cannot show has none of them chosen.
        const bool estranea = !editore.regola.empty() && c.passo == Cadenza::mai;
        chip(mairipete, lingua[testononripete], c.passo == Cadenza::mai && !estranea);
        // Chip k stands for weekday index (k + 1) % 7, both for the name it shows and for its bit
        // in settimana.
        if (c.passo == Cadenza::settimane)
            for (int k = 0; k < 7; k++)
                chip(giornosettimana(k), lingua[(k + 1) % 7].substr(0, 3), c.settimana & 1 << ((k + 1) % 7));
        if (c.passo == Cadenza::mesi) {
            int a, m, g;
            datadanumero(primo, a, m, g);
            chip(stessogiorno, insieme(nudo(lingua[testoilgiorno]), std::to_string(g)), !c.settimanadelmese);
            // A day in the month's last days, where ordinale gives -1, takes the text at
            // testoordinali + 4.
            const int n = ordinale(primo);
            chip(stessasettimana,
                 insieme(lingua[testoordinali + (n < 0 ? 4 : n - 1)], lingua[settimanadi(primo)].substr(0, 3)),
                 c.settimanadelmese);
        }
        if (c.passo != Cadenza::mai) {
            chip(persempre, lingua[testosempre], c.fine == Cadenza::sempre);
            // The date shown is never before the first day, even while ultimo is unset or earlier.
            chip(finoal, insieme(nudo(lingua[testofinoal]), datadi(std::max(c.ultimo, primo))),
                 c.fine == Cadenza::finoal);
            chip(menofinoal, "-", false);
            chip(piufinoal, "+", false);
            chip(volte, insieme(std::to_string(c.quante), nudo(lingua[testovolte])), c.fine == Cadenza::volte);
            chip(menovolte, "-", false);
            chip(piuvolte, "+", false);
        }
    }
    plat::setfont(scritturapiccolissima);
}

bool clickripeti() {
    using namespace modulo;
    if (!ripetibile()) return false;
    if (cliccato(rigaripeti)) {
        plat::playsound(tick);
        apriripeti = 1 - apriripeti;
        // Opening the row closes the tag selection.
        if (apriripeti == 1) apriselezionetag = 0;
        return true;
    }
    // A click where a closed row would be, or outside the open row, is not this control's.
    if (apriripeti != 1 || !cliccato(filaripeti)) return false;
    const int primo = giornoselezionato;
    Cadenza c = editore.cadenza;
    if (cliccato(menoogni)) c.ogni = std::max(1, c.ogni - 1);
    if (cliccato(piuogni)) c.ogni = std::min(99, c.ogni + 1);
    for (int k = 0; k < 4; k++)
        if (cliccato(passi[k])) c.passo = k + 1;
    if (cliccato(mairipete)) c = Cadenza{};
    // These checks follow the step chips in the same pass, so choosing weekly marks the first
    // day's weekday at once; clicking that weekday chip flips the bit, and the next line sets it
    // again.
    if (c.passo == Cadenza::settimane) {
        for (int k = 0; k < 7; k++)
            if (cliccato(giornosettimana(k))) c.settimana ^= 1 << ((k + 1) % 7);
        c.settimana |= 1 << settimanadi(primo);  // its first day is always one
    }
    if (c.passo == Cadenza::mesi) {
        if (cliccato(stessogiorno)) c.settimanadelmese = false;
        if (cliccato(stessasettimana)) c.settimanadelmese = true;
    }
    if (c.passo != Cadenza::mai) {
        // Days of a hand-edited sheet may lie near the ends of 32 bits.
        const auto piu = [](int d, int64_t n) { return tenuto(static_cast<int64_t>(d) + n); };
        // An end date before the first day becomes four steps after it: a 7-day step with ogni 2
        // gives primo + 56.
        if (c.ultimo < primo) c.ultimo = piu(primo, 4 * lunghezzapasso(c));
        if (cliccato(persempre)) c.fine = Cadenza::sempre;
        if (cliccato(finoal)) c.fine = Cadenza::finoal;
        // Moving the end back never goes before the first day; the minus and plus buttons also
        // select the end they change.
        if (cliccato(menofinoal))
            c.ultimo = std::max(primo, piu(c.ultimo, -lunghezzapasso(c))), c.fine = Cadenza::finoal;
        if (cliccato(piufinoal)) c.ultimo = piu(c.ultimo, lunghezzapasso(c)), c.fine = Cadenza::finoal;
        if (cliccato(volte)) c.fine = Cadenza::volte;
        if (cliccato(menovolte)) c.quante = std::max(1, c.quante - 1), c.fine = Cadenza::volte;
        if (cliccato(piuvolte)) c.quante = std::min(999, c.quante + 1), c.fine = Cadenza::volte;
    }
    // A click that changes nothing leaves an untouched rule of another calendar as it came.
    if (c != editore.cadenza || cliccato(mairipete)) cambia(c);
    return true;
}

std::vector<Rett> chipripeti() {
    using namespace modulo;
    if (!ripetibile() || apriripeti != 1) return {};
    const Cadenza& c = editore.cadenza;
    std::vector<Rett> r = {menoogni, piuogni, passi[0], passi[1], passi[2], passi[3], mairipete};
    if (c.passo == Cadenza::settimane)
        for (int k = 0; k < 7; k++) r.push_back(giornosettimana(k));
    if (c.passo == Cadenza::mesi) r.insert(r.end(), {stessogiorno, stessasettimana});
    if (c.passo != Cadenza::mai)
        r.insert(r.end(), {persempre, finoal, menofinoal, piufinoal, volte, menovolte, piuvolte});
    return r;
}

}  // namespace nubo
