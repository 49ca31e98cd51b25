// Sheet files: each of the three sheets is a pair of 8-bit text files in the data folder, a data
// file (days, row, state, link, icon, phone line) and a text file (the five description lines),
// one line per item with "|" between fields and CR LF after every line.
//
// A save never leaves a moment in which the last saved pair is lost or a sheet file is missing:
// the new pair is written in full to ".new" files and flushed, a commit mark is made, the current
// files are copied to their backups, and only then does each new file replace its sheet file in
// one rename. A load finishes a save that was cut off after its commit mark, and drops the ".new"
// files of one cut off before it. A sheet file that is a symbolic link stays one: the new file is
// written beside the file it names and renamed onto it.
//
// Files changed outside Nubo (by hand, another program, a sync tool) are never written over
// unseen: a save that finds them changed reads them again when Nubo changed nothing, and otherwise
// keeps them beside the sheet as a dated conflict pair before saving its own.
#pragma once

#include <string>
#include <vector>

#include "common/errors.h"

namespace nubo {

// The data folder could not be locked: another copy may be writing it, so nothing is saved.
extern bool solalettura;

// What a load found; nothing of it has been shown.
struct Caricamento {
    int elementi = 0;         // items read
    bool disaccordo = false;  // the two files disagree (the first notice, ERROR 077): Nubo must end
    std::vector<Avviso> avvisi;
};

// What a save did.
enum class Esito {
    salvato,     // the table is in the files
    ricaricato,  // the files had changed outside Nubo and Nubo had changed nothing: they were read
                 // again into the table (`ricarica`), whose visible entries must be rebuilt
    nonsalvato,  // nothing was written; the table keeps its changes
};
struct Salvataggio {
    Esito esito = Esito::nonsalvato;
    std::vector<Avviso> avvisi;  // to show, in order
    Caricamento ricarica;
};

// Name of one of sheet n's files: "data1" + n + ".sch" for the data file, "datat1" + n + ".sch"
// for the text file, followed by `ending` (".backup", ".oldbackup", ...).
std::string nomedati(int n, const std::string& ending = "");
std::string nometesti(int n, const std::string& ending = "");
std::string nomeserie(int n);    // the repeats kept beside sheet n
std::string nomeorigini(int n);  // and the origins

// Finishes or drops the cut-off saves of all three sheets; at start, before any sheet is read.
void completasalvataggi();
// Loads sheet n into the empty item table. Two files that disagree must end Nubo ("ERROR 077").
// A file that is not a regular file, is too large or cannot be read leaves the table empty and
// the sheet unsaved ("ERROR 083").
Caricamento caricadatabase(int n);
// Counts the loads and saves so far: what syncs the sheet follows them.
int caricatiosalvati();
// False when the sheet shown could not be read: it is neither saved nor synced.
bool foglioleggibile();
// True when the table holds a change its files do not.
bool tabellamodificata();
// Saves the items to the pair of sheet numerodatabase, the previous pair becoming the backups.
// The items' origins and repeats, and whatever was handed to allegaalsalvataggio(), are saved with
// them under the same commit mark: a kill at any moment leaves all of them old or all of them new.
Salvataggio salvadatabase();
// Hands the next save the whole new content of file `nome` of the data folder (a sync's state),
// which then lands with the sheet or not at all.
void allegaalsalvataggio(const std::string& nome, const std::string& byte);

// True when the loaded files held more lines than the table has slots; those lines are kept as
// they are and written back after the items.
bool righeinpiu();

// Sets the sheet in memory aside, whole (its number, items, repeats, origins, and what its files
// held and what is to go with its next save), so that another sheet can be loaded, changed and
// saved in its place; riprendifoglio() puts it back as it was. One at a time, within one pass.
void accantonafoglio();
void riprendifoglio();

void resetsheetfiles();

}  // namespace nubo
