/*
 * Runs the commands that open no window. eseguicomando answers help, version and a wrong command
 * line at once; otherwise it resets all program state, records the chosen data folder and starts
 * file access before handing off to export, import, sync setup, sync or the reminder run. Export
 * and import lock the folder through prendicartella, load sheets into the shared table with
 * caricafoglio and report through fallito, so a failure prints one line and returns 1. The
 * reminder run reads without the lock and stops sending once its time budget is spent.
 */
#include "app/commands.h"

#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <utility>

#include "app/loop.h"
#include "app/synccommands.h"
#include "common/errors.h"
#include "common/lingua.h"
#include "common/state.h"
#include "exchange/calendar.h"
#include "exchange/identity.h"
#include "interaction/reminders.h"
#include "platform/platform.h"
#include "schedule/days.h"
#include "schedule/items.h"
#include "schedule/sheetfiles.h"

namespace nubo {

// Paths as they are on disk.
std::string sudisco(std::string s) {
    // Every backslash becomes a slash, so "C:\data\x" shows as "C:/data/x".
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

// Returning 1 lets a caller end with return fallito(...), the exit status of a failure.
int fallito(const std::string& perche) {
    plat::errorline("nubo: " + sudisco(perche));
    return 1;
}

// Takes the data folder for the command; 0, or the exit status of a failure already told.
int prendicartella(bool crea) {
    // Sets the global path; with crea a folder is made only where nothing exists, so a file of
    // that name is then refused as not a folder. lockfolder gives 0 when another Nubo holds the
    // lock and below 0 when it cannot be taken.
    path = cartelladati();
    if (crea && plat::filetype(path) == 0) plat::createfolder(path);
    const int tipo = plat::filetype(path);
    if (tipo == 0) return fallito("there is no data folder " + path);
    if (tipo != 2) return fallito("the data folder " + path + " is not a folder");
    const int blocco = plat::lockfolder(path);
    if (blocco == 0) return fallito("Nubo is running on the data folder " + path + "; close it and try again");
    if (blocco < 0) return fallito("the data folder " + path + " cannot be locked (is it read-only?)");
    return 0;
}

// Loads sheet n into the table; "" or why it cannot be used.
std::string caricafoglio(int n) {
    // The table is emptied first so that it holds sheet n alone. A notice coded ERROR 078 is
    // printed and loading goes on; the first notice with any other code is returned and makes the
    // sheet unusable.
    resetmemoria();
    const Caricamento k = caricadatabase(n);
    for (const Avviso& a : k.avvisi) {
        if (a.codice != "ERROR 078") return a.codice + ": " + a.spiegazione;
        plat::errorline("nubo: " + sudisco(a.spiegazione));
    }
    return "";
}

namespace {

const char* const aiuto =
    "Usage: nubo [--data-dir DIR] [--language en|it] [--scale F]\n"
    "       nubo [--data-dir DIR] --export-ics FILE [--sheet N]\n"
    "       nubo [--data-dir DIR] --import-ics FILE --sheet N\n"
    "       nubo [--data-dir DIR] --sync-setup URL --user NAME [--sheet N] [--ca-file FILE]\n"
    "       nubo [--data-dir DIR] --sync-setup --off [--sheet N]\n"
    "       nubo [--data-dir DIR] --sync\n"
    "       nubo [--data-dir DIR] [--language en|it] --remind\n"
    "       nubo --help | --version\n"
    "\n"
    "Nubo is a planner: a board of days on which your jobs and notes lie. With no command it\n"
    "opens its window.\n"
    "\n"
    "  --data-dir DIR      the data folder to use instead of Nubo-data in $XDG_DATA_HOME\n"
    "                      (~/.local/share when it is not set)\n"
    "  --language en|it    show the window in English or Italian; without it the locale\n"
    "                      decides (LC_ALL, LC_MESSAGES, LANG: Italian for it..., English\n"
    "                      for others), and where it says nothing (unset, C, POSIX) the\n"
    "                      language Nubo was built with\n"
    "  --scale F           draw the window F times larger: 1, 1.25, 1.5, 1.75, 2, 2.5 or 3;\n"
    "                      else NUBO_SCALE, else the desktop's GDK_SCALE and Xft.dpi\n"
    "  --export-ics FILE   write the items of sheet N, or of all three sheets, to FILE as\n"
    "                      iCalendar; - writes them to standard output\n"
    "  --import-ics FILE   add the events and to-dos of the iCalendar FILE to sheet N; items\n"
    "                      exported from that sheet before are updated instead\n"
    "  --sheet N           the sheet, 1, 2 or 3 (F1, F2, F3 in the window)\n"
    "  --sync-setup URL    sync sheet N (1 when not given) with the CalDAV collection at URL\n"
    "                      as NAME; the password comes from the desktop's keyring, else\n"
    "                      NUBO_SYNC_PASSWORD, else the file sync-password in the data folder\n"
    "                      (readable by you alone); --ca-file trusts a private authority\n"
    "  --sync-setup --off  stop syncing sheet N\n"
    "  --sync              sync every sheet set up for it once, both ways\n"
    "  --remind            show the alarms due and the day's reminder on the desktop, once\n"
    "                      (whether the window or an earlier --remind showed them first);\n"
    "                      after 30 s it sends no more, and the next run shows the rest\n"
    "  --help              show this help\n"
    "  --version           show Nubo's build number\n"
    "\n"
    "Exit status: 0 done, 1 failed (the sheets stay as they were), 2 a wrong command line.";

// Writes a calendar text to a file: whole beside it first, so a failed write leaves the old file.
// The file beside it gets a fresh name: one already there, or a link planted under a name known in
// advance, is never written through.
bool scrivi(const std::string& file, const std::string& testo) {
    const bool diretto = plat::filetype(file) == 3;  // a FIFO or a device cannot be replaced
    std::string dove = file;
    // openwritebeside sets dove to the fresh file's name; for a direct write dove stays the file
    // itself.
    plat::Stream s = diretto ? plat::openwrite(file) : plat::openwritebeside(file, dove);
    if (!plat::isopen(s)) return false;
    bool ok = true;
    // The text is written piece by piece between CRLFs through writeline: "A\r\nB\r\n" writes "A"
    // then "B", and the last CRLF adds no empty piece, since inizio then equals the size. The loop
    // stops at the first failed write.
    for (size_t inizio = 0; inizio < testo.size() && ok;) {
        size_t fine = testo.find("\r\n", inizio);
        if (fine == std::string::npos) fine = testo.size();
        ok = plat::writeline(s, testo.substr(inizio, fine - inizio));
        inizio = fine + 2;
    }
    // The stream is closed even after a failed write, and a failed close fails the whole write.
    ok = plat::closestream(s) && ok;
    // The fresh file replaces the target only when every write and the close succeeded; otherwise
    // it is deleted and the old file stays.
    if (!diretto && !(ok && plat::renamefile(dove, file))) {
        plat::deletefile(dove);
        return false;
    }
    return ok;
}

// How long --remind sends: a service that slow has shown enough for one run, and the systemd
// timer's next one comes a quarter of an hour later. The notification under way then is given its
// own time, so that it is written if it is shown.
constexpr int attesaricordi = 30000;

std::string fogli(int foglio) { return foglio ? "sheet " + std::to_string(foglio) : "sheets 1 to 3"; }

// The folder a file named on the command line would be in.
std::string cartelladel(const std::string& file) {
    // Either slash separates: "out.ics" gives ".", "/out.ics" gives "/", "a/b/out.ics" gives
    // "a/b".
    const size_t barra = file.find_last_of("/\\");
    if (barra == std::string::npos) return ".";
    return barra == 0 ? "/" : file.substr(0, barra);
}

int esporta(const Comando& c) {
    // Export never creates the folder: a missing one is a failure.
    if (int e = prendicartella(false)) return e;
    // Every file in the data folder is Nubo's own, or may become so: an export never lands there.
    if (c.file != "-" && plat::samefolder(cartelladel(c.file), path))
        return fallito("nothing was exported: " + c.file + " is in the data folder " + path +
                       ", whose files are Nubo's own; choose a file in another folder");
    numerooggi();
    std::string errore;
    const std::string identita = identitacartella(errore);
    if (identita.empty()) return fallito(errore);
    std::string testo = iniziocalendario();
    int elementi = 0;
    // Sheets are loaded one after another into the one table and appended to testo, only the
    // chosen one with --sheet. A sheet that cannot be used ends the export before anything is
    // written, so no partial file appears. elementi adds indice as it stands after each load.
    for (int n : {1, 2, 3}) {
        if (c.foglio && n != c.foglio) continue;
        const std::string perche = caricafoglio(n);
        if (!perche.empty()) return fallito("nothing was exported: " + perche);
        aggiungifoglio(testo, identita, n, giornoattuale);
        elementi += indice;
    }
    testo += finecalendario();
    // For "-" only the calendar reaches standard output, without the count line.
    if (c.file == "-") {
        plat::consoletext(testo);
        return 0;
    }
    if (!scrivi(c.file, testo)) return fallito("cannot write " + c.file);
    plat::consoleline(std::to_string(elementi) + " items of " + fogli(c.foglio) + " exported to " + c.file);
    return 0;
}

int importa(const Comando& c) {
    std::string testo, illeggibile;
    // The file is read before the folder is locked or created, so an unreadable file leaves no new
    // folder behind.
    if (leggicalendario(c.file, testo, illeggibile) != Rifiuto::nessuno)
        return fallito("cannot import " + c.file + ": " + illeggibile);
    // Import creates a missing data folder, unlike export.
    if (int e = prendicartella(true)) return e;
    numerooggi();
    std::string errore;
    const std::string identita = identitacartella(errore);
    if (identita.empty()) return fallito(errore);
    const std::string perche = caricafoglio(c.foglio);
    if (!perche.empty()) return fallito("nothing was imported: " + perche);
    // The current sheet number is set to the target before the merge and the save that follows.
    numerodatabase = c.foglio;
    // Qualified, since the local importa hides this name.
    const Importazione r = nubo::importa(std::move(testo), identita, c.foglio, giornoattuale);
    // A failed merge returns before any save, so the sheet on disk is unchanged.
    if (!r.errore.empty())
        return fallito("nothing was imported from " + c.file + " (sheet " + std::to_string(c.foglio) +
                       " is unchanged): " + r.errore);
    // Saved only when the table changed; a failed save returns 1 after its notices, without the
    // summary.
    if (tabellamodificata()) {
        const Salvataggio s = salvadatabase();
        for (const Avviso& a : s.avvisi) plat::errorline("nubo: " + a.codice + ": " + sudisco(a.spiegazione));
        if (s.esito != Esito::salvato) return 1;
    }
    int scartati = 0;
    // Skips are summed over their reasons: reasons with 2 and 1 give "3 skipped", then one line
    // per reason.
    for (const auto& [perche, quanti] : r.scartati) scartati += quanti;
    plat::consoleline("sheet " + std::to_string(c.foglio) + ": " + std::to_string(r.aggiunti) + " added, " +
                      std::to_string(r.aggiornati) + " updated, " + std::to_string(scartati) + " skipped");
    for (const auto& [perche, quanti] : r.scartati)
        plat::consoleline("  " + std::to_string(quanti) + " skipped: " + perche);
    if (r.tagliati)
        plat::consoleline("  " + std::to_string(r.tagliati) +
                          " longer than five rows of description: the fifth row ends in \"...\"");
    for (const std::string& a : r.avvisi) plat::consoleline("  " + a);
    return 0;
}

// The alarms due and the day's reminder, as the window would show them, within attesaricordi ms;
// past that it sends no more, and what was not shown is left to the next run. No lock on the data
// folder: it only reads, and a window open on it must not be kept from starting.
int ricordaora() {
    // path is set directly rather than through prendicartella, so no lock is taken and no folder
    // is created.
    path = cartelladati();
    costruiscilingua();
    leggiora();
    const int64_t adesso = plat::epochseconds();
    // fino is one deadline for both turns; resta gives the milliseconds left, never below 0, so
    // the reminder gets only what the alarms left.
    const int64_t fino = plat::millisecs() + attesaricordi;
    const auto resta = [&] { return static_cast<int>(std::max<int64_t>(0, fino - plat::millisecs())); };
    // A turn hands its notifications, then takes their outcomes.
    const auto turno = [&](Ricordo r) { return r == Ricordo::inviando ? prendiesiti(fino) : r; };
    // Filled by the calls through the pointer; it names the sheet in the unreadable message.
    int foglio = 0;
    const auto fallimento = [&](Ricordo r) {
        // A turn still sending when time ran out is stopped before the failure is told.
        if (r == Ricordo::inviando) smettidinviare();
        const std::string visti = ricordi.mostrati
                                      ? std::to_string(ricordi.mostrati) + " of " + std::to_string(ricordi.inviati) +
                                            " notifications were shown, the others wait for the next run"
                                      : "nothing was shown";
        const std::string secondi = std::to_string(attesaricordi / 1000) + " s";
        if (r == Ricordo::senzaservizio)
            return fallito("the desktop's notification service cannot be reached; " + visti);
        if (r == Ricordo::inviando)
            return fallito("the desktop's notification service took longer than " + secondi + "; " + visti);
        if (r == Ricordo::occupato)
            return fallito("another Nubo was showing reminders for all of " + secondi + "; " + visti);
        // Any other outcome handed here is an unreadable sheet.
        return fallito("sheet " + std::to_string(foglio) + " in " + path + " cannot be read; " + visti);
    };
    // Alarms go first; an outcome other than inviato or niente ends the run before the day's
    // reminder is tried.
    const Ricordo allarmi = turno(suonaallarmi(adesso, resta(), &foglio));
    if (allarmi != Ricordo::inviato && allarmi != Ricordo::niente) return fallimento(allarmi);
    if (allarmi == Ricordo::inviato) plat::consoleline("the alarms due are shown");
    switch (const Ricordo r = turno(ricorda(adesso, false, resta(), &foglio))) {
        case Ricordo::spento: plat::consoleline("the day's reminder is off (the settings panel turns it on)"); return 0;
        case Ricordo::presto:
            // ricordi.ora is the hour: 9 prints "due at 9:00".
            plat::consoleline("the day's reminder is due at " + std::to_string(ricordi.ora) + ":00");
            return 0;
        case Ricordo::giainviato: plat::consoleline("the day's reminder was shown already"); return 0;
        case Ricordo::niente: plat::consoleline("nothing to remind today"); return 0;
        case Ricordo::inviato: plat::consoleline("the day's reminder is shown"); return 0;
        case Ricordo::senzaservizio:
        case Ricordo::illeggibile:
        case Ricordo::inviando:
        case Ricordo::occupato: return fallimento(r);
    }
    // Reached only by a Ricordo value the switch does not list.
    return 1;
}

}  // namespace

int eseguicomando(const Comando& comando) {
    // Help, version and a wrong command line are answered before any state is reset or any file is
    // touched.
    switch (comando.tipo) {
        case Comando::Tipo::aiuto: plat::consoleline(aiuto); return 0;
        case Comando::Tipo::versione: plat::consoleline("Nubo build " + Build); return 0;
        case Comando::Tipo::sbagliato:
            plat::errorline("nubo: " + comando.errore);
            plat::errorline("Try 'nubo --help' for the commands.");
            return 2;
        case Comando::Tipo::esporta:
        case Comando::Tipo::importa:
        case Comando::Tipo::impostasync:
        case Comando::Tipo::sincronizza:
        case Comando::Tipo::ricorda: break;
        case Comando::Tipo::finestra:
            // With NDEBUG the assert is gone and the window type returns 2.
            assert(!"main opens the window itself; eseguicomando runs only the other commands");
            return 2;
    }
    // Each command starts from reset state, with the --data-dir folder recorded before any command
    // reads it.
    resetall();
    cartellaindicata = comando.cartella;
    plat::startfiles();
    switch (comando.tipo) {
        case Comando::Tipo::esporta: return esporta(comando);
        case Comando::Tipo::impostasync: return impostasync(comando);
        case Comando::Tipo::sincronizza: return sincronizzacartella();
        case Comando::Tipo::ricorda: return ricordaora();
        // Only importa reaches default: every other type has its own case or returned in the first
        // switch.
        default: return importa(comando);
    }
}

}  // namespace nubo
