#include "interaction/syncing.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>

#include "board/reports.h"
#include "board/visible.h"
#include "common/lingua.h"
#include "common/media.h"
#include "common/state.h"
#include "exchange/identity.h"
#include "platform/platform.h"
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

struct Guida {
    std::unique_ptr<Lavoro> lavoro;
    std::thread filo;
    int visti = -1;        // loads and saves already followed by a sync
    int64_t prossimo = 0;  // clock time of the next timed sync
    Segno segno = Segno::nessuno;
    // The last sync that ended: when (seconds since 1970), what came in and went out, what
    // stopped it, and since when the server gives no answer (0 while it does).
    int64_t finito = 0, offlinedal = 0;
    int entrati = 0, usciti = 0;
    std::string errore;
} guida;

// A text of the table with %1, %2, ... replaced by the values in order.
std::string riempi(std::string modello, std::initializer_list<std::string> valori) {
    int n = 1;
    for (const std::string& v : valori) {
        const std::string segnaposto = "%" + std::to_string(n++);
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

void avvia() {
    std::string avviso;
    const Legame* scelto = nullptr;
    const std::vector<Legame> legami = leggilegami(avviso);
    for (const Legame& l : legami)
        if (l.foglio == numerodatabase) scelto = &l;
    if (!scelto || solalettura || !foglioleggibile()) {
        guida.segno = Segno::nessuno;
        return;
    }
    std::string errore;
    auto l = std::make_unique<Lavoro>();
    l->identita = identitacartella(errore);
    if (l->identita.empty()) {
        plat::errorline("nubo: sync: " + errore);
        guida.segno = Segno::errore;
        return;
    }
    l->foglio = numerodatabase;
    l->collezione = Collezione{scelto->url, scelto->utente, "", scelto->ca};
    l->collezione.abbandono = &l->abbandona;
    l->oggi = giornoattuale;
    l->posto = righeinpiu() ? indice : capacita;
    l->prima = copiafoglio();
    l->dopo = l->prima;
    std::string guasto;
    l->stato = leggistato(numerodatabase, guasto);
    if (!guasto.empty())
        plat::errorline("nubo: sync: " + guasto + "; the items of sheet " + std::to_string(numerodatabase) +
                        " are found again by their UIDs");
    if (inchiaro(scelto->url))
        plat::errorline("nubo: warning: sheet " + std::to_string(l->foglio) +
                        " syncs over plain http: the password and the items travel unencrypted");
    guida.segno = Segno::incorso;
    guida.lavoro = std::move(l);
    guida.filo = std::thread(lavora, guida.lavoro.get());
}

// The finished sync into the table: saved, shown, and its undo history started again.
void raccogli() {
    guida.filo.join();
    std::unique_ptr<Lavoro> l = std::move(guida.lavoro);
    const Esitosync& r = l->esito;
    for (const std::string& a : r.avvisi) plat::errorline("nubo: sync: " + a);
    // A load or a save while it ran asks for another sync once this one is in.
    const bool chiesto = caricatiosalvati() != guida.visti;
    // A sheet switch waits for the sync (fermasync), so the table is still the synced sheet's.
    if (l->foglio == numerodatabase && foglioleggibile()) {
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
    guida.segno = r.errore.empty()                          ? Segno::sincronizzato
                  : r.errore.rfind(nessunarisposta, 0) == 0 ? Segno::offline
                                                            : Segno::errore;
    guida.finito = plat::epochseconds();
    guida.entrati = r.ricevuti + r.nuovi + r.conclusi;
    guida.usciti = r.mandati;
    guida.errore = r.errore;
    if (guida.segno != Segno::offline)
        guida.offlinedal = 0;
    else if (guida.offlinedal == 0)
        guida.offlinedal = guida.finito;
    guida.visti = caricatiosalvati();  // its own save asks for no other sync
    if (chiesto) guida.prossimo = 0;
}

}  // namespace

void passosync() {
    if (guida.lavoro && guida.lavoro->finito) raccogli();
    const int64_t ora = plat::millisecs();
    const bool dovuto = guida.visti != caricatiosalvati() || ora >= guida.prossimo;
    if (!dovuto) return;
    if (guida.lavoro) return;  // raccogli() sees what was asked for meanwhile
    guida.visti = caricatiosalvati();
    guida.prossimo = ora + intervallosync;
    avvia();
}

void disegnasync() {
    if (guida.segno == Segno::nessuno) return;
    static const int colori[][3] = {{0, 0, 0}, {90, 200, 90}, {240, 200, 40}, {150, 150, 150}, {230, 60, 60}};
    const int* c = colori[static_cast<int>(guida.segno)];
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
    switch (guida.segno) {
        case Segno::nessuno: return "";
        case Segno::incorso: return lingua[testosincronizzando];
        case Segno::offline: return riempi(lingua[testononinlinea], {oraminuti(guida.offlinedal)});
        case Segno::sincronizzato: {
            const int64_t minuti = (plat::epochseconds() - guida.finito) / 60;
            const std::string quando = minuti <= 0   ? lingua[testoadesso]
                                       : minuti == 1 ? lingua[testounminuto]
                                       : minuti < 60 ? riempi(lingua[testominuti], {std::to_string(minuti)})
                                                     : riempi(lingua[testoalle], {oraminuti(guida.finito)});
            return riempi(lingua[testosincronizzato],
                          {quando, std::to_string(guida.entrati), std::to_string(guida.usciti)});
        }
        case Segno::errore: break;
    }
    switch (intoppodi(guida.errore)) {
        case Intoppo::password: return lingua[testopassword];
        case Intoppo::noncalendario: return lingua[testononcalendario];
        case Intoppo::certificato: return lingua[testocertificato];
        case Intoppo::server: return riempi(lingua[testoguastoserver], {guida.errore});
        default: return riempi(lingua[testosyncfermo], {guida.errore});
    }
}

int64_t svegliasync() {
    if (guida.lavoro) return plat::millisecs() + 100;
    return guida.segno == Segno::nessuno ? INT64_MAX : guida.prossimo;
}

void fermasync() {
    // The request under way is let end (each is bounded in time); none starts after it.
    if (guida.lavoro) guida.lavoro->fermo = true;
    if (guida.lavoro) raccogli();
}

void chiudisync() {
    // A server that never answers must not hold the window on screen: the request under way ends
    // at once, and what it would have brought is fetched by the next sync.
    if (guida.lavoro) guida.lavoro->abbandona = true;
    fermasync();
}

void resetsyncing() {
    if (guida.filo.joinable()) guida.filo.join();
    guida.lavoro.reset();
    guida.visti = -1;
    guida.prossimo = 0;
    guida.segno = Segno::nessuno;
    guida.finito = guida.offlinedal = 0;
    guida.entrati = guida.usciti = 0;
    guida.errore.clear();
}

}  // namespace nubo
