// Nubo's command line: no arguments open the window; options choose the data folder and the
// language and the window's scale, or run a command on the folder that opens no window (help,
// version, iCalendar export and import, sync, the day's reminder).
#pragma once

#include <string>
#include <vector>

namespace nubo {

struct Comando {
    enum class Tipo { finestra, aiuto, versione, esporta, importa, impostasync, sincronizza, ricorda, sbagliato };
    Tipo tipo = Tipo::finestra;
    std::string cartella;         // --data-dir, "" for the default data folder
    int lingua = 0;               // --language: italiano or inglese, 0 when not given
    std::string file;             // the file of --export-ics or --import-ics; "-" is standard output
    int foglio = 0;               // --sheet, 0 when not given (an export of all three sheets)
    std::string url, utente, ca;  // --sync-setup URL, --user, --ca-file
    bool spento = false;          // --sync-setup --off
    float scala = 0;              // --scale, one of plat::scales; 0 when not given
    std::string errore;           // sbagliato: what is wrong with the command line
};

// Reads the arguments after the program's name. Options may come in any order, each once, as
// "--option VALUE" or "--option=VALUE".
Comando leggicomando(const std::vector<std::string>& argomenti);

}  // namespace nubo
