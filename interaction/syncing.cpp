#include "interaction/syncing.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "board/reports.h"
#include "board/visible.h"
#include "common/lingua.h"
#include "common/media.h"
#include "common/state.h"
#include "exchange/identity.h"
#include "interaction/reminders.h"
#include "platform/platform.h"
#include "platform/secrets.h"
#include "schedule/days.h"
#include "schedule/history.h"
#include "schedule/items.h"
#include "schedule/sheetfiles.h"
#include "sync/apply.h"
#include "sync/engine.h"
#include "sync/password.h"

namespace nubo {

namespace {

enum class Segno { nessuno, sincronizzato, incorso, offline, errore };

// One sync under way: what it was given and what it gives back, owned by the thread until `finito`.
struct Lavoro {
    int foglio = 1;
    Collezione collezione;
    std::string identita;
    int oggi = 0, posto = capacita;
    Copia prima, dopo;
    Statosync stato;
    Esitosync esito;
    std::atomic<bool> finito{false}, fermo{false};
    std::atomic<bool> abbandona{false};  // the request under way is given up (the window closes)
};

// One sheet's sync, as the window follows it.
struct Foglio {
    bool impostato = true;  // set up, as the sync file said when last read for it
    int64_t prossimo = 0;   // clock time of its next timed sync
    Segno segno = Segno::nessuno;
    // The last sync that ended: when (seconds since 1970), what came in and went out, what
    // stopped it, and since when the server gives no answer (0 while it does).
    int64_t finito = 0, offlinedal = 0;
    int entrati = 0, usciti = 0;
    std::string errore;
};

// A check asked for by the sync form, owned by its thread until `finito`.
struct Verifica {
    Collezione collezione;
    Prova esito;
    std::thread filo;
    std::atomic<bool> finito{false}, abbandona{false};
};

struct Guida {
    std::unique_ptr<Lavoro> lavoro;  // one sync at a time, of whichever sheet
    std::thread filo;
    std::unique_ptr<Verifica> verifica;  // the form's check, before any sync
    int visti = -1;                      // loads and saves of the sheet shown already followed by a sync
    Foglio fogli[3];
} guida;

Foglio& di(int n) { return guida.fogli[n - 1]; }

// A text of the table with %1, %2, ... replaced by the values in order.
std::string riempi(std::string modello, std::initializer_list<std::string> valori) {
    int n = 1;
    for (const std::string& v : valori) {
        std::string segnaposto = "%";
        segnaposto += std::to_string(n++);
        if (const size_t p = modello.find(segnaposto); p != std::string::npos) modello.replace(p, segnaposto.size(), v);
    }
    return modello;
}

std::string oraminuti(int64_t secondi) {
    int ora = 0, minuto = 0;
    plat::localclock(secondi, ora, minuto);
    char t[8];
    std::snprintf(t, sizeof t, "%d:%02d", ora % 100, minuto % 100);
    return t;
}

void lavora(Lavoro* l) {
    std::string perche;
    l->collezione.password =
        passwordsync(Legame{l->foglio, l->collezione.url, l->collezione.utente, l->collezione.ca}, perche);
    if (l->collezione.password.empty())
        l->esito.errore = perche;
    else
        l->esito = sincronizza(l->foglio, l->collezione, l->identita, l->oggi, l->dopo, l->posto, l->stato, &l->fermo);
    l->finito = true;
}

// Sheet n's sync, on a thread of its own, when the sync file sets one up. A sheet not shown is
// read into the table in the shown one's place for the moment it takes to copy it.
void avvia(int n, const std::vector<Legame>& legami) {
    Foglio& f = di(n);
    const Legame* scelto = nullptr;
    for (const Legame& l : legami)
        if (l.foglio == n) scelto = &l;
    f.impostato = scelto != nullptr;
    const bool mostrato = n == numerodatabase;
    if (!scelto || solalettura || (mostrato && !foglioleggibile())) {
        f.segno = Segno::nessuno;
        return;
    }
    std::string errore;
    auto l = std::make_unique<Lavoro>();
    l->identita = identitacartella(errore);
    if (l->identita.empty()) {
        plat::errorline("nubo: sync: " + errore);
        f.segno = Segno::errore;
        f.errore = errore;
        return;
    }
    l->foglio = n;
    l->collezione = Collezione{scelto->url, scelto->utente, "", scelto->ca};
    l->collezione.abbandono = &l->abbandona;
    l->oggi = giornoattuale;
    bool leggibile = true;
    if (!mostrato) {
        accantonafoglio();
        numerodatabase = n;
        leggibile = !caricadatabase(n).disaccordo && foglioleggibile();
    }
    l->posto = righeinpiu() ? indice : capacita;
    l->prima = copiafoglio();
    if (!mostrato) riprendifoglio();
    const std::string statorotto = statoilleggibile(n);
    if (!leggibile || !statorotto.empty()) {
        f.segno = Segno::errore;
        f.errore = leggibile ? statorotto : "the files of sheet " + std::to_string(n) + " cannot be read";
        plat::errorline("nubo: sync: " + f.errore);
        return;
    }
    l->dopo = l->prima;
    std::string guasto;
    l->stato = leggistato(n, guasto);
    if (!guasto.empty())
        plat::errorline("nubo: sync: " + guasto + "; the items of sheet " + std::to_string(n) +
                        " are found again by their UIDs");
    if (inchiaro(scelto->url))
        plat::errorline("nubo: warning: sheet " + std::to_string(n) +
                        " syncs over plain http: the password and the items travel unencrypted");
    f.segno = Segno::incorso;
    guida.lavoro = std::move(l);
    guida.filo = std::thread(lavora, guida.lavoro.get());
}

// What a sync brought into a sheet not shown: read in the shown one's place, the result applied
// as to the shown one, saved, and the shown sheet put back.
void inaltrofoglio(Lavoro& l) {
    accantonafoglio();
    numerodatabase = l.foglio;
    if (!caricadatabase(l.foglio).disaccordo && foglioleggibile()) {
        if (applicasync(l.prima, l.dopo, l.esito, l.stato, l.oggi)) {
            allegaalsalvataggio(nomestato(l.foglio), testostato(l.stato));
            for (const Avviso& a : salvadatabase().avvisi)
                plat::errorline("nubo: sheet " + std::to_string(l.foglio) + ": " + a.codice + ": " + a.spiegazione);
            allarmicambiati(l.foglio);
        } else {
            scrivistato(l.foglio, l.stato);
        }
    }
    riprendifoglio();
}

// The finished sync into the table: saved, shown, and its undo history started again.
void raccogli() {
    guida.filo.join();
    std::unique_ptr<Lavoro> l = std::move(guida.lavoro);
    const Esitosync& r = l->esito;
    for (const std::string& a : r.avvisi) plat::errorline("nubo: sync: " + a);
    const bool mostrato = l->foglio == numerodatabase;
    // A load or a save while it ran asks for another sync once this one is in.
    const bool chiesto = mostrato && caricatiosalvati() != guida.visti;
    // A sheet switch waits for the sync (fermasync), so the sheet shown is still the one it began on.
    if (!mostrato) inaltrofoglio(*l);
    if (mostrato && foglioleggibile()) {
        // The state lands with the sheet in one save; unsaved, what came in is not agreed and the
        // next sync fetches it again.
        if (applicasync(l->prima, l->dopo, r, l->stato, l->oggi)) {
            ricominciastoria(numerodatabase);
            refresh();
            allegaalsalvataggio(nomestato(l->foglio), testostato(l->stato));
            mostrasalvataggio(salvadatabase());
        } else {
            scrivistato(l->foglio, l->stato);
        }
    }
    if (!l->stato.fuori.empty())
        plat::errorline("nubo: sync of sheet " + std::to_string(l->foglio) + ": " + dettofuori(l->stato));
    if (!r.errore.empty()) plat::errorline("nubo: sync of sheet " + std::to_string(l->foglio) + ": " + r.errore);
    Foglio& f = di(l->foglio);
    f.segno = r.errore.empty()                          ? Segno::sincronizzato
              : r.errore.rfind(nessunarisposta, 0) == 0 ? Segno::offline
                                                        : Segno::errore;
    f.finito = plat::epochseconds();
    f.entrati = r.ricevuti + r.nuovi + r.conclusi;
    f.usciti = r.mandati;
    f.errore = r.errore;
    if (f.segno != Segno::offline)
        f.offlinedal = 0;
    else if (f.offlinedal == 0)
        f.offlinedal = f.finito;
    if (!mostrato) return;
    guida.visti = caricatiosalvati();  // its own save asks for no other sync
    if (chiesto) f.prossimo = 0;
}

}  // namespace

void verifica(Verifica* v) {
    if (provacollezione(v->collezione, v->esito.errore))
        v->esito.nelportachiavi = secrets::store(v->collezione.url, v->collezione.utente, v->collezione.password);
    v->finito = true;
}

void passosync() {
    if (guida.lavoro && guida.lavoro->finito) raccogli();
    if (guida.lavoro) return;  // raccogli() sees what was asked for meanwhile
    // The form's check goes out once the sync under way is in, and holds the others back.
    if (guida.verifica) {
        if (!guida.verifica->filo.joinable() && !guida.verifica->finito)
            guida.verifica->filo = std::thread(verifica, guida.verifica.get());
        return;
    }
    const int64_t ora = plat::millisecs();
    // The sheet shown first, after each of its loads and saves and on its timer; the others on
    // theirs, and at once when the sync file, read for any of them, sets them up anew.
    const int ordine[3] = {numerodatabase, numerodatabase % 3 + 1, (numerodatabase + 1) % 3 + 1};
    const auto dovuto = [&](int n) {
        return ora >= di(n).prossimo || (n == numerodatabase && guida.visti != caricatiosalvati());
    };
    if (!dovuto(1) && !dovuto(2) && !dovuto(3)) return;
    std::string avviso;
    const std::vector<Legame> legami = leggilegami(avviso);
    for (int n : ordine) {
        Foglio& f = di(n);
        const bool nuovo =
            !f.impostato && std::any_of(legami.begin(), legami.end(), [n](const Legame& l) { return l.foglio == n; });
        if (!dovuto(n) && !nuovo) continue;
        if (n == numerodatabase) guida.visti = caricatiosalvati();
        f.prossimo = ora + intervallosync;
        avvia(n, legami);
        if (guida.lavoro) return;
    }
}

void disegnasync() {
    const Segno segno = di(numerodatabase).segno;
    if (segno == Segno::nessuno) return;
    static const int colori[][3] = {{0, 0, 0}, {90, 200, 90}, {240, 200, 40}, {150, 150, 150}, {230, 60, 60}};
    const int* c = colori[static_cast<int>(segno)];
    plat::setcolour(c[0], c[1], c[2]);
    // In the corner of the settings icon, where no day label reaches.
    plat::fillrect(static_cast<float>(schermox - 30), 2, 6, 6);
    // Pointed at: the sentence in a dark band under the top bar, its right edge under the mark.
    if (mox < schermox - 36 || mox >= schermox - 18 || moy < 0 || moy >= 14) return;
    const std::string detto = statosync();
    plat::setfont(scritturapiccolissima);
    const int w = plat::textwidth(detto);
    const float x = static_cast<float>(schermox - 24 - w);
    plat::setcolour(40, 40, 40);
    plat::fillrect(x - 6, 16, static_cast<float>(w + 12), 18);
    plat::setcolour(255, 255, 255);
    plat::drawtext(detto, x, 18);
}

std::string statosync() {
    const Foglio& f = di(numerodatabase);
    switch (f.segno) {
        case Segno::nessuno: return "";
        case Segno::incorso: return lingua[testosincronizzando];
        case Segno::offline: return riempi(lingua[testononinlinea], {oraminuti(f.offlinedal)});
        case Segno::sincronizzato: {
            const int64_t minuti = (plat::epochseconds() - f.finito) / 60;
            const std::string quando = minuti <= 0   ? lingua[testoadesso]
                                       : minuti == 1 ? lingua[testounminuto]
                                       : minuti < 60 ? riempi(lingua[testominuti], {std::to_string(minuti)})
                                                     : riempi(lingua[testoalle], {oraminuti(f.finito)});
            return riempi(lingua[testosincronizzato], {quando, std::to_string(f.entrati), std::to_string(f.usciti)});
        }
        case Segno::errore: break;
    }
    switch (intoppodi(f.errore)) {
        case Intoppo::password: return lingua[testopassword];
        case Intoppo::noncalendario: return lingua[testononcalendario];
        case Intoppo::certificato: return lingua[testocertificato];
        case Intoppo::server: return riempi(lingua[testoguastoserver], {f.errore});
        default: return riempi(lingua[testosyncfermo], {f.errore});
    }
}

int64_t svegliasync() {
    if (guida.lavoro || guida.verifica) return plat::millisecs() + 100;
    int64_t prima = INT64_MAX;
    for (const Foglio& f : guida.fogli)
        if (f.impostato) prima = std::min(prima, f.prossimo);
    return prima;
}

void chiediprova(const Collezione& c) {
    lasciaprova();
    guida.verifica = std::make_unique<Verifica>();
    guida.verifica->collezione = c;
    guida.verifica->collezione.abbandono = &guida.verifica->abbandona;
}

std::optional<Prova> esitoprova() {
    if (!guida.verifica || !guida.verifica->finito) return std::nullopt;
    guida.verifica->filo.join();
    const Prova p = guida.verifica->esito;
    guida.verifica.reset();
    return p;
}

void lasciaprova() {
    if (!guida.verifica) return;
    guida.verifica->abbandona = true;
    if (guida.verifica->filo.joinable()) guida.verifica->filo.join();
    guida.verifica.reset();
}

void syncsubito(int n) { di(n) = Foglio{}; }

void fermasync() {
    // The request under way is let end (each is bounded in time); none starts after it.
    if (guida.lavoro) guida.lavoro->fermo = true;
    if (guida.lavoro) raccogli();
}

void chiudisync() {
    // A server that never answers must not hold the window on screen: the request under way ends
    // at once, and what it would have brought is fetched by the next sync.
    if (guida.lavoro) guida.lavoro->abbandona = true;
    lasciaprova();
    fermasync();
}

void resetsyncing() {
    lasciaprova();
    if (guida.filo.joinable()) guida.filo.join();
    guida.lavoro.reset();
    guida.visti = -1;
    for (Foglio& f : guida.fogli) f = Foglio{};
}

}  // namespace nubo
