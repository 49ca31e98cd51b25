#include "interaction/reminders.h"

#include <algorithm>
#include <vector>

#include "board/visible.h"
#include "common/lingua.h"
#include "common/state.h"
#include "exchange/alarms.h"
#include "exchange/details.h"
#include "platform/notifications.h"
#include "platform/platform.h"
#include "schedule/days.h"
#include "schedule/items.h"
#include "schedule/reminders.h"
#include "schedule/series.h"
#include "schedule/sheetfiles.h"
#include "schedule/sheetreader.h"

namespace nubo {

Ricordi ricordi;

namespace {

const char* const filelucchetto = "reminded.lock";

// How long a turn kept back by another Nubo's waits to be tried again.
constexpr int attesaaltro = 1000;
// What the service is given for one notification (platform/notifications.h).
constexpr int attesanotifica = 5000;

std::string marcatoreora(int ora) { return nellacartella("remind" + std::to_string(ora)); }

// Takes the lock for a turn, waiting at most `attesa` ms for another Nubo that holds it, and reads
// "reminded"; false when the other held it all the while. Where no lock can be made (a folder that
// cannot be written) the turn goes on without.
bool prendilucchetto(int64_t adesso, int attesa) {
    ricordi.lucchetto = plat::holdlock(nellacartella(filelucchetto), attesa);
    if (ricordi.lucchetto < 0) return false;
    ricordi.mancato = false;
    std::string guasto;
    ricordi.registro = leggifatto(adesso, guasto);
    // Said once: the file is written again without what was damaged.
    if (!guasto.empty()) {
        plat::errorline("nubo: " + guasto + "; the reminders go on as if it said nothing of it");
        scrivifatto(ricordi.registro);
    }
    return true;
}

void lascialucchetto() {
    plat::releaselock(ricordi.lucchetto);
    ricordi.lucchetto = 0;
}

void consegna(const Invio& invio, const std::string& titolo, const std::string& corpo) {
    notes::show(titolo, corpo);
    ricordi.invii.push_back(invio);
    ricordi.inviati++;
}

// A sheet as its files hold it.
struct Foglio {
    std::vector<Elemento> items;
    std::vector<Serie> serie;
    std::vector<Origine> origini;
};

bool leggidafile(int n, Foglio& f) {
    bool leggibile = false;
    for (const Voce& v : leggifoglio(n, &leggibile)) {
        Elemento e;
        e.giornoinizio = v.dati.giornoinizio;
        e.giornofine = v.dati.giornofine;
        e.verticale = v.dati.verticale;
        e.stato = v.dati.stato;
        e.link = v.dati.link;
        e.tag = v.dati.tag;
        e.telefono = v.dati.telefono;
        for (int k = 0; k < 5; k++) e.righe[k] = v.testi.righe[k];
        f.items.push_back(e);
    }
    if (!leggibile) return false;
    f.serie = leggiseriefoglio(n);
    f.origini = leggioriginifoglio(n);
    return true;
}

const Serie& seriein(const Foglio& f, std::size_t i) {
    static const Serie nessuna;
    return i < f.serie.size() ? f.serie[i] : nessuna;
}

std::string conteggio(int n, int testo) { return std::to_string(n) + lingua[testo + (n == 1 ? 0 : 1)]; }

// The notification of one sheet's day.
void testi(int foglio, const Giornata& g, std::string& titolo, std::string& corpo) {
    titolo = "Nubo" + lingua[testofoglio] + std::to_string(foglio);
    std::vector<std::string> parti;
    if (g.scadono) parti.push_back(conteggio(g.scadono, testoscade));
    if (g.scaduti) parti.push_back(conteggio(g.scaduti, testoscaduto));
    if (g.iniziano) parti.push_back(conteggio(g.iniziano, testoinizia));
    corpo.clear();
    for (const std::string& p : parti) corpo += (corpo.empty() ? "" : ", ") + p;
    for (const std::string& t : g.titoli) corpo += "\n" + t;
    if (g.iniziano + g.scadono + g.scaduti > static_cast<int>(g.titoli.size())) corpo += "\n...";
}

// Sheet n's day: from the table when it is the one shown there, else from its files.
bool giornatadelfoglio(int n, bool tabella, int oggi, int dal, Giornata& g) {
    Foglio f;
    if (tabella && n == numerodatabase) {
        for (int i = 0; i < indice; i++) f.items.push_back(elementodi(i));
        f.serie = serii.voci;
    } else if (!leggidafile(n, f)) {
        return false;
    }
    g = giornatadi(f.items, f.serie, oggi, dal);
    return true;
}

// Every alarm of the sheets' files (of sheet `solo` alone when it is not 0) between dal and al, by
// sheet and item; false when a sheet cannot be read (its number in `foglio`).
template <typename Fai>
bool perognialarme(int64_t dal, int64_t al, int* foglio, Fai fai, int solo = 0) {
    for (int n = solo ? solo : 1; n <= (solo ? solo : 3); n++) {
        Foglio f;
        if (!leggidafile(n, f)) {
            if (foglio) *foglio = n;
            return false;
        }
        for (std::size_t i = 0; i < f.items.size() && i < f.origini.size(); i++)
            if (f.origini[i].versione.find("VALARM") != std::string::npos)
                for (const Allarme& a : allarmidi(f.origini[i].versione, f.items[i], seriein(f, i), dal, al))
                    fai(f.items[i], f.origini[i], a);
    }
    return true;
}

// Seconds from `adesso` to the reminder's hour that day; 0 once it has come.
int64_t finoallora(int64_t adesso) {
    int ore, minuti;
    plat::localclock(adesso, ore, minuti);
    const int64_t s = (static_cast<int64_t>(ricordi.ora - ore) * 60 - minuti) * 60 - adesso % 60;
    return s > 0 ? s : 0;
}

}  // namespace

void leggiora() {
    ricordi.ora = 8;
    for (int ora : orericordo)
        if (ora != 8 && plat::filetype(marcatoreora(ora)) != 0) ricordi.ora = ora;
}

void cambiaora() {
    int k = 0;
    while (orericordo[k] != ricordi.ora && k < 4) k++;
    const int nuova = orericordo[(k + 1) % 5];
    for (int ora : orericordo)
        if (ora != 8 && ora != nuova) plat::deletefile(marcatoreora(ora));
    if (nuova != 8) plat::createemptyfile(marcatoreora(nuova));
    ricordi.ora = nuova;
    ricordi.fatto = INT_MIN;
}

std::string testoora() {
    if (ricordi.ora == 0) return lingua[testoricordospento];
    return lingua[testoricordoalle] + std::to_string(ricordi.ora) + ":00";
}

Ricordo ricorda(int64_t adesso, bool tabella, int attesa, int* foglio) {
    if (ricordi.ora == 0) return Ricordo::spento;
    if (finoallora(adesso) > 0) return Ricordo::presto;
    if (!prendilucchetto(adesso, attesa)) return Ricordo::occupato;
    const int oggi = giornodi(adesso);
    Fatto& fatto = ricordi.registro;
    // Sheets told today already (by a turn cut short, or with nothing to tell) are not told again.
    Giornata giornate[3];
    bool giadetto = false;
    for (int n = 1; n <= 3; n++) {
        const int ultimo = fatto.giorni[n - 1];
        giadetto = giadetto || ultimo >= oggi;
        if (ultimo < oggi &&
            !giornatadelfoglio(n, tabella, oggi, ultimo == INT_MIN ? oggi - 1 : ultimo, giornate[n - 1])) {
            if (foglio) *foglio = n;
            lascialucchetto();
            return Ricordo::illeggibile;
        }
    }
    bool dadire = false;
    for (int n = 1; n <= 3; n++) {
        if (fatto.giorni[n - 1] >= oggi) continue;
        dadire = true;
        // A sheet with nothing to tell is told with the first shown, or at once when none is.
        if (giornate[n - 1].vuota()) {
            fatto.giorni[n - 1] = oggi;
            continue;
        }
        std::string titolo, corpo;
        testi(n, giornate[n - 1], titolo, corpo);
        consegna({n, oggi}, titolo, corpo);
    }
    if (!ricordi.invii.empty()) return Ricordo::inviando;
    if (dadire) scrivifatto(fatto);
    lascialucchetto();
    return giadetto ? Ricordo::giainviato : Ricordo::niente;
}

Ricordo suonaallarmi(int64_t adesso, int attesa, int* foglio) {
    if (!prendilucchetto(adesso, attesa)) return Ricordo::occupato;
    Fatto& fatto = ricordi.registro;
    // A first run has shown none; after a long absence, a day of them is enough. Those at the
    // moment kept are taken again when only the first of them were shown.
    const int64_t dal =
        fatto.allarmi == INT64_MIN ? adesso : std::max(fatto.allarmi - (fatto.almomento ? 1 : 0), adesso - 86400);
    struct Dovuto {
        int64_t quando;
        std::string titolo, corpo;
    };
    std::vector<Dovuto> dovuti;
    const bool letti = perognialarme(dal, adesso, foglio, [&](const Elemento& e, const Origine& o, const Allarme& a) {
        std::string corpo = dettaglidi(o.versione);
        for (int k = 1; k < 5; k++)
            if (!e.righe[k].empty()) corpo += (corpo.empty() ? "" : "\n") + e.righe[k];
        dovuti.push_back({a.quando, "Nubo: " + e.righe[0], corpo});
    });
    if (!letti) {
        lascialucchetto();
        return Ricordo::illeggibile;
    }
    // In the order they went off, so that what was shown is a moment and a count.
    std::stable_sort(dovuti.begin(), dovuti.end(),
                     [](const Dovuto& x, const Dovuto& y) { return x.quando < y.quando; });
    std::size_t primo = 0;
    while (primo < dovuti.size() && static_cast<int>(primo) < fatto.almomento && dovuti[primo].quando == fatto.allarmi)
        primo++;
    int stessi = 0;  // alarms at the moment of the i-th, up to it
    for (std::size_t i = 0; i < dovuti.size(); i++) {
        stessi = i > 0 && dovuti[i - 1].quando == dovuti[i].quando ? stessi + 1 : 1;
        if (i < primo) continue;
        Invio invio;
        const bool ultimo = i + 1 == dovuti.size();
        invio.allarmi = ultimo ? adesso : dovuti[i].quando;
        if (!ultimo && dovuti[i + 1].quando == dovuti[i].quando) invio.almomento = stessi;
        consegna(invio, dovuti[i].titolo, dovuti[i].corpo);
    }
    if (!ricordi.invii.empty()) return Ricordo::inviando;
    // Nothing shown: the file is written only to give a first run's moment, so that a window's
    // start costs no write.
    if (fatto.allarmi == INT64_MIN) {
        fatto.allarmi = adesso;
        scrivifatto(fatto);
    }
    lascialucchetto();
    return Ricordo::niente;
}

Ricordo prendiesiti(int64_t fino) {
    bool scrivere = false;
    while (!ricordi.invii.empty()) {
        notes::Outcome o = notes::outcome(0);
        // What has come is written before waiting for more.
        if (o == notes::Outcome::waiting && fino > plat::millisecs()) {
            if (scrivere) scrivifatto(ricordi.registro);
            scrivere = false;
            o = notes::outcome(static_cast<int>(std::min<int64_t>(fino - plat::millisecs(), INT_MAX)));
        }
        if (o == notes::Outcome::waiting) break;
        // The rest was dropped before it was sent.
        if (o == notes::Outcome::none) {
            ricordi.invii.clear();
            break;
        }
        const Invio& i = ricordi.invii.front();
        if (o == notes::Outcome::shown) {
            if (i.foglio) {
                ricordi.registro.giorni[i.foglio - 1] = i.giorno;
            } else {
                ricordi.registro.allarmi = i.allarmi;
                ricordi.registro.almomento = i.almomento;
            }
            ricordi.mostrati++;
            scrivere = true;
        } else if (!ricordi.mancato) {
            // The service is missing, hung or refusing: what was not sent waits for another turn.
            ricordi.mancato = true;
            notes::drop();
        }
        ricordi.invii.pop_front();
    }
    if (scrivere) scrivifatto(ricordi.registro);
    if (!ricordi.invii.empty()) return Ricordo::inviando;
    lascialucchetto();
    return ricordi.mancato ? Ricordo::senzaservizio : Ricordo::inviato;
}

void smettidinviare() {
    if (ricordi.invii.empty()) return;
    notes::drop();
    prendiesiti(plat::millisecs() + attesanotifica);
    ricordi.invii.clear();
    lascialucchetto();
}

namespace {

// The first alarm of sheet n after `adesso` in the next two days, INT64_MAX when none.
int64_t prossimoallarme(int64_t adesso, int n) {
    int64_t primo = INT64_MAX;
    perognialarme(
        adesso, adesso + 2 * 86400, nullptr,
        [&](const Elemento&, const Origine&, const Allarme& a) { primo = std::min(primo, a.quando); }, n);
    return primo;
}

// The outcomes that have come, without waiting.
void prendi() {
    if (!ricordi.invii.empty() && prendiesiti(plat::millisecs()) == Ricordo::senzaservizio)
        plat::errorline("nubo: the desktop's notification service cannot be reached");
}

// One turn at a time; one kept back by another Nubo's is tried again a moment later. False then.
bool libero() { return ricordi.invii.empty() && plat::millisecs() >= ricordi.riprova; }
bool svolto(Ricordo r) {
    if (r == Ricordo::occupato) ricordi.riprova = plat::millisecs() + attesaaltro;
    return r != Ricordo::occupato;
}

}  // namespace

void passoricordi() {
    prendi();
    const int64_t adesso = plat::epochseconds();
    // Not shown today (no service, a sheet unreadable): the window does not try again every pass.
    if (ricordi.ora != 0 && ricordi.fatto < giornodi(adesso) && finoallora(adesso) == 0 && libero() &&
        svolto(ricorda(adesso, true, 0)))
        ricordi.fatto = giornodi(adesso);
    // The alarms are worked out again for every sheet when the day changed and once one went off,
    // for the shown one when it was loaded or saved, and for one whose files its sync changed.
    const bool primavolta = ricordi.eventi < 0;
    const bool tutti = primavolta || adesso >= ricordi.allarme || ricordi.giornoallarmi != giornoattuale;
    const bool altri = ricordi.cambiati[0] || ricordi.cambiati[1] || ricordi.cambiati[2];
    if (primavolta || adesso >= ricordi.allarme) ricordi.suonare = true;
    if (ricordi.suonare && libero() && svolto(suonaallarmi(adesso, 0))) ricordi.suonare = false;
    prendi();
    if (!tutti && !altri && ricordi.eventi == caricatiosalvati()) return;
    ricordi.allarme = INT64_MAX;
    for (int n = 1; n <= 3; n++) {
        int64_t& primo = ricordi.allarmi[n - 1];
        if (tutti || n == numerodatabase || ricordi.cambiati[n - 1]) primo = prossimoallarme(adesso, n);
        ricordi.cambiati[n - 1] = false;
        ricordi.allarme = std::min(ricordi.allarme, primo);
    }
    ricordi.eventi = caricatiosalvati();
    ricordi.giornoallarmi = giornoattuale;
}

int64_t svegliaricordi() {
    // While notifications are out, their outcomes wake the loop.
    if (!ricordi.invii.empty()) return INT64_MAX;
    const int64_t adesso = plat::epochseconds();
    int64_t sveglia = ricordi.suonare ? 0 : INT64_MAX;
    if (ricordi.ora != 0 && ricordi.fatto < giornodi(adesso)) sveglia = std::min(sveglia, finoallora(adesso));
    if (ricordi.allarme != INT64_MAX) sveglia = std::min(sveglia, std::max<int64_t>(0, ricordi.allarme - adesso));
    return sveglia == INT64_MAX ? INT64_MAX : std::max(plat::millisecs() + sveglia * 1000, ricordi.riprova);
}

void allarmicambiati(int n) { ricordi.cambiati[n - 1] = true; }

void clicricordo() {
    if (!notes::clicked()) return;
    plat::raisewindow();
    giorno = giornoattuale;
    meseegiorno(giorno);
    refresh();
}

void resetreminders() {
    // As at a process's end, the lock is let go.
    plat::releaselock(ricordi.lucchetto);
    ricordi = Ricordi{};
}

}  // namespace nubo
