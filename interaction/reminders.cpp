#include "interaction/reminders.h"

#include <algorithm>
#include <cstdio>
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

const char* const filefatto = "reminded";
const char* const filelucchetto = "reminded.lock";

std::string marcatoreora(int ora) { return nellacartella("remind" + std::to_string(ora)); }

int giornodi(int64_t adesso) {
    int a, m, g;
    plat::localdate(adesso, a, m, g);
    return numerodadata(a, m, g);
}

std::string datadi(int giorno) {
    int a, m, g;
    datadanumero(giorno, a, m, g);
    char t[16];
    std::snprintf(t, sizeof t, "%04d-%02d-%02d", a, m, g);
    return t;
}

// What the file "reminded" keeps: the day of the last day's reminder, and the moment up to which
// alarms were shown; INT_MIN for what it does not say.
struct Fatto {
    int giorno = INT_MIN;
    int64_t allarmi = INT64_MIN;
};

Fatto leggifatto() {
    Fatto f;
    std::string byte;
    if (plat::readfile(nellacartella(filefatto), 256, byte) != 1) return f;
    int a = 0, m = 0, g = 0;
    long long fino = 0;
    if (std::sscanf(byte.c_str(), "%4d-%2d-%2d", &a, &m, &g) == 3 && m >= 1 && m <= 12 && g >= 1 && g <= 31)
        f.giorno = numerodadata(a, m, g);
    const std::size_t a_capo = byte.find('\n');
    if (a_capo != std::string::npos && std::sscanf(byte.c_str() + a_capo + 1, "%lld", &fino) == 1) f.allarmi = fino;
    return f;
}

// Writes beside the old file and renames it over: a cut-off write leaves the old one.
void scrivifatto(const Fatto& f) {
    const std::string file = nellacartella(filefatto);
    std::string nuovo;
    const plat::Stream s = plat::openwritebeside(file, nuovo);
    if (!plat::isopen(s)) return;
    const bool scritto = plat::writeline(s, f.giorno == INT_MIN ? "-" : datadi(f.giorno)) &&
                         plat::writeline(s, f.allarmi == INT64_MIN ? "-" : std::to_string(f.allarmi));
    if (plat::closestream(s) && scritto && plat::renamefile(nuovo, file))
        plat::syncfolder(path);
    else
        plat::deletefile(nuovo);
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

Ricordo ricorda(int64_t adesso, bool tabella, int* foglio) {
    if (ricordi.ora == 0) return Ricordo::spento;
    if (finoallora(adesso) > 0) return Ricordo::presto;
    const int oggi = giornodi(adesso);
    const int lucchetto = plat::holdlock(nellacartella(filelucchetto));
    Fatto fatto = leggifatto();
    const int ultimo = fatto.giorno;
    Ricordo esito = Ricordo::giainviato;
    if (ultimo < oggi) {
        const int dal = ultimo == INT_MIN ? oggi - 1 : ultimo;
        Giornata giornate[3];
        esito = Ricordo::niente;
        for (int n = 1; n <= 3 && esito == Ricordo::niente; n++)
            if (!giornatadelfoglio(n, tabella, oggi, dal, giornate[n - 1])) {
                esito = Ricordo::illeggibile;
                if (foglio) *foglio = n;
            }
        for (int n = 1; n <= 3 && esito != Ricordo::illeggibile && esito != Ricordo::senzaservizio; n++) {
            if (giornate[n - 1].vuota()) continue;
            std::string titolo, corpo;
            testi(n, giornate[n - 1], titolo, corpo);
            esito = notes::show(titolo, corpo) ? Ricordo::inviato : Ricordo::senzaservizio;
        }
        fatto.giorno = oggi;
        if (esito == Ricordo::inviato || esito == Ricordo::niente) scrivifatto(fatto);
    }
    plat::releaselock(lucchetto);
    return esito;
}

Ricordo suonaallarmi(int64_t adesso, int* foglio) {
    const int lucchetto = plat::holdlock(nellacartella(filelucchetto));
    Fatto fatto = leggifatto();
    // A moment yet to come (the clock was put back, or the file edited) is no moment shown.
    if (fatto.allarmi > adesso) fatto.allarmi = INT64_MIN;
    // A first run has shown none; after a long absence, a day of them is enough.
    const int64_t dal = fatto.allarmi == INT64_MIN ? adesso : std::max(fatto.allarmi, adesso - 86400);
    Ricordo esito = Ricordo::niente;
    const bool letti = perognialarme(dal, adesso, foglio, [&](const Elemento& e, const Origine& o, const Allarme&) {
        if (esito == Ricordo::senzaservizio) return;
        std::string corpo = dettaglidi(o.versione);
        for (int k = 1; k < 5; k++)
            if (!e.righe[k].empty()) corpo += (corpo.empty() ? "" : "\n") + e.righe[k];
        esito = notes::show("Nubo: " + e.righe[0], corpo) ? Ricordo::inviato : Ricordo::senzaservizio;
    });
    if (!letti) esito = Ricordo::illeggibile;
    // Nothing shown: the file is written only to give a first run's moment, so that a window's
    // start costs no write.
    if (esito == Ricordo::inviato || (esito == Ricordo::niente && fatto.allarmi == INT64_MIN)) {
        fatto.allarmi = adesso;
        scrivifatto(fatto);
    }
    plat::releaselock(lucchetto);
    return esito;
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

}  // namespace

void passoricordi() {
    const int64_t adesso = plat::epochseconds();
    if (ricordi.ora != 0 && ricordi.fatto < giornodi(adesso) && finoallora(adesso) == 0) {
        // Not shown today (no service, a sheet unreadable): the window does not try again every pass.
        if (ricorda(adesso, true) == Ricordo::senzaservizio)
            plat::errorline("nubo: the desktop's notification service cannot be reached");
        ricordi.fatto = giornodi(adesso);
    }
    // The alarms are worked out again for every sheet when the day changed and once one went off,
    // for the shown one when it was loaded or saved, and for one whose files its sync changed.
    const bool primavolta = ricordi.eventi < 0;
    const bool tutti = primavolta || adesso >= ricordi.allarme || ricordi.giornoallarmi != giornoattuale;
    const bool altri = ricordi.cambiati[0] || ricordi.cambiati[1] || ricordi.cambiati[2];
    if (primavolta || adesso >= ricordi.allarme) suonaallarmi(adesso);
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
    const int64_t adesso = plat::epochseconds();
    int64_t sveglia = INT64_MAX;
    if (ricordi.ora != 0 && ricordi.fatto < giornodi(adesso)) sveglia = finoallora(adesso);
    if (ricordi.allarme != INT64_MAX) sveglia = std::min(sveglia, std::max<int64_t>(0, ricordi.allarme - adesso));
    return sveglia == INT64_MAX ? INT64_MAX : plat::millisecs() + sveglia * 1000;
}

void allarmicambiati(int n) { ricordi.cambiati[n - 1] = true; }

void clicricordo() {
    if (!notes::clicked()) return;
    plat::raisewindow();
    giorno = giornoattuale;
    meseegiorno(giorno);
    refresh();
}

void resetreminders() { ricordi = Ricordi{}; }

}  // namespace nubo
