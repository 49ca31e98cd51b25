/*
 * Runs the two sync commands from the command line. impostasync checks an optional authority file,
 * then rewrites the sync file's list of links so the chosen sheet has at most one link, dropped
 * when syncing is turned off. It may also put a password from the environment in the keyring.
 * sincronizzacartella goes through every link in turn: it loads the sheet, reads its sync state
 * and syncs a copy of the table with the server. It then applies the difference and saves the
 * table with the state, or the state alone. A failure on one sheet sets the exit code and moves on
 * to the next sheet.
 */
#include "app/synccommands.h"

#include <cstdlib>
#include <map>

#include "app/commands.h"
#include "common/state.h"
#include "exchange/identity.h"
#include "platform/platform.h"
#include "platform/secrets.h"
#include "schedule/days.h"
#include "schedule/items.h"
#include "schedule/sheetfiles.h"
#include "sync/apply.h"
#include "sync/engine.h"
#include "sync/password.h"

namespace nubo {

namespace {

// Why an authority file cannot be used, "" when it can.
std::string cainutile(const std::string& file) {
    if (file.find('|') != std::string::npos) return "holds a |, which the sync file cannot keep";
    std::string byte;
    // The file is read only to learn whether it is usable; the bytes are dropped. The limit is 4u
    // << 20 = 4,194,304 bytes, and each return code of readfile maps to one reason.
    switch (plat::readfile(file, 4u << 20, byte)) {
        case 1: return "";
        case 0: return "is not there";
        case -1: return "is not a file";
        case -2: return "is larger than 4 MB";
        default: return "cannot be read";
    }
}

}  // namespace

int impostasync(const Comando& comando) {
    // A copy, so that the authority path can be replaced by its full form.
    Comando c = comando;
    // Checked now rather than at the first sync, and kept as a full path, which any folder finds.
    if (!c.ca.empty()) {
        c.ca = plat::fullpath(c.ca);
        if (const std::string perche = cainutile(c.ca); !perche.empty())
            return fallito("--ca-file " + c.ca + " " + perche + "; nothing was set up");
    }
    // A nonzero code from prendicartella is the command's exit code, and nothing is written.
    if (int e = prendicartella(true)) return e;
    std::string avviso;
    std::vector<Legame> legami = leggilegami(avviso);
    if (!avviso.empty()) plat::errorline("nubo: " + avviso);
    // Every other sheet's link is kept, and this sheet's old one is dropped. With links for sheets
    // 1 and 2, setting up sheet 2 keeps sheet 1 and appends the new sheet 2 at the end.
    std::vector<Legame> altri;
    for (const Legame& l : legami)
        if (l.foglio != c.foglio) altri.push_back(l);
    if (!c.spento) altri.push_back(Legame{c.foglio, c.url, c.utente, c.ca});
    // Written even when turning off, so that the dropped link is gone from the file.
    if (!scrivilegami(altri)) return fallito("cannot write the sync file in " + path);
    if (c.spento) {
        plat::consoleline("sheet " + std::to_string(c.foglio) + " is no longer synced");
        return 0;
    }
    // A password given for the set-up goes to the keyring, where one runs.
    if (const char* p = std::getenv("NUBO_SYNC_PASSWORD"); p && *p && secrets::store(c.url, c.utente, p))
        plat::consoleline("the password is kept in the desktop's keyring");
    plat::consoleline("sheet " + std::to_string(c.foglio) + " syncs with " + c.url + " as " + c.utente);
    return 0;
}

int sincronizzacartella() {
    if (int e = prendicartella(false)) return e;
    numerooggi();
    std::string avviso;
    const std::vector<Legame> legami = leggilegami(avviso);
    if (!avviso.empty()) plat::errorline("nubo: " + avviso);
    if (legami.empty()) return fallito("no sheet of " + path + " is set up for sync (see nubo --help)");
    std::string errore;
    // One identity serves every sheet, so without it no sheet is tried.
    const std::string identita = identitacartella(errore);
    if (identita.empty()) return fallito(errore);
    // Holds the code of the latest failure, so it stays 0 only if every sheet passes.
    int esito = 0;
    // Servers (scheme, host and port) that gave no answer in this run: asked again, they would only
    // make the next sheet wait as long.
    std::map<std::string, std::string> muti;
    for (const Legame& l : legami) {
        const std::string foglio = "sheet " + std::to_string(l.foglio);
        const std::string server = l.url.substr(0, l.url.find('/', l.url.find("://") + 3));
        if (const auto m = muti.find(server); m != muti.end()) {
            esito = fallito(foglio + " not synced: " + nessunarisposta + "its server gave none to " + m->second);
            continue;
        }
        if (inchiaro(l.url))
            plat::errorline("nubo: warning: " + foglio +
                            " syncs over plain http: the password and the items travel "
                            "unencrypted to " +
                            l.url);
        std::string perche;
        // An empty password means none was found, and perche says why.
        const Collezione c{l.url, l.utente, passwordsync(l, perche), l.ca};
        if (c.password.empty()) {
            esito = fallito(foglio + " not synced: " + perche);
            continue;
        }
        // An empty string means the load worked; the sync state must then also be readable.
        std::string caricato = caricafoglio(l.foglio);
        if (caricato.empty()) caricato = statoilleggibile(l.foglio);
        if (!caricato.empty()) {
            esito = fallito(foglio + " not synced: " + caricato);
            continue;
        }
        // Makes the save below go to this sheet.
        numerodatabase = l.foglio;
        std::string guasto;
        Statosync stato = leggistato(l.foglio, guasto);
        if (!guasto.empty())
            plat::errorline("nubo: " + foglio + ": " + guasto + "; its items are found again by their UIDs");
        // The sync works on a copy; applicasync compares it with the table as it was before.
        const Copia prima = copiafoglio();
        Copia dopo = prima;
        // A table with lines past its slots takes no new items: they would go before those lines.
        const int posto = righeinpiu() ? indice : capacita;
        const Esitosync r = sincronizza(l.foglio, c, identita, giornoattuale, dopo, posto, stato);
        applicasync(prima, dopo, r, stato, giornoattuale);
        // What came in before a failure is kept, with the state that says so, in one save.
        if (tabellamodificata()) {
            allegaalsalvataggio(nomestato(l.foglio), testostato(stato));
            const Salvataggio s = salvadatabase();
            for (const Avviso& a : s.avvisi) plat::errorline("nubo: " + a.codice + ": " + sudisco(a.spiegazione));
            if (s.esito != Esito::salvato) {
                esito = fallito(foglio + ": what came in could not be saved; the next sync fetches it again");
                continue;
            }
        } else if (!scrivistato(l.foglio, stato)) {
            esito = fallito(foglio + ": cannot write its sync state in " + path);
        }
        for (const std::string& a : r.avvisi) plat::errorline("nubo: " + foglio + ": " + a);
        // Items left out count as a failure even when the sync itself succeeded.
        if (!stato.fuori.empty()) esito = fallito(foglio + ": " + dettofuori(stato));
        if (!r.errore.empty()) {
            // The prefix test (rfind at 0) alone marks the server as mute for the rest of this
            // run.
            if (r.errore.rfind(nessunarisposta, 0) == 0) muti[server] = foglio;
            esito = fallito(foglio + " not fully synced: " + r.errore);
            continue;
        }
        // Printed only for a sheet that synced without error.
        plat::consoleline(foglio + ": " + std::to_string(r.mandati) + " sent, " + std::to_string(r.ricevuti) +
                          " updated, " + std::to_string(r.nuovi) + " added, " + std::to_string(r.conclusi) +
                          " concluded (gone from the server), " + std::to_string(r.conflitti) + " conflict copies" +
                          (r.tenuti ? ", " + std::to_string(r.tenuti) + " kept here (left out)" : ""));
    }
    return esito;
}

}  // namespace nubo
