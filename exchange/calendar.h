// .ics files and the item table: the items of a sheet written as components of a calendar, and the
// components of a calendar file read into a sheet, all of them or none.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "schedule/items.h"
#include "schedule/series.h"

namespace nubo {

// The text of an .ics file is written in three parts, each line ending in CR LF: the calendar's
// opening lines, the components of one or more sheets, its closing line.
std::string iniziocalendario();
// Adds a component for every item of the table, which holds sheet `foglio`; `oggi` is today.
void aggiungifoglio(std::string& testo, const std::string& identita, int foglio, int oggi);
std::string finecalendario();

// A whole calendar holding this item alone (with its series), as `uid`, linked to `uidcollegato` ("" none).
std::string calendariodi(const Elemento& e, const Serie& s, const std::string& uid, const std::string& uidcollegato,
                         int oggi);

// Why a calendar file changed nothing, in few enough kinds for the window to say in its own words.
enum class Rifiuto : unsigned char {
    nessuno,
    illeggibile,    // not there, not a regular file, or it cannot be read
    troppogrande,   // larger than limiteics
    noncalendario,  // not an iCalendar file, or no calendar in it
    guasto,         // cut off, or a component in it is damaged
    pieno,          // its new items do not fit in the sheet
};

// A calendar of a full sheet is a few megabytes; a file far larger is refused before it is parsed.
constexpr std::size_t limiteics = 16u << 20;
// Reads the whole .ics file `file` into `testo` for importa: Rifiuto::nessuno, or why it cannot,
// with `errore` saying it in full.
Rifiuto leggicalendario(const std::string& file, std::string& testo, std::string& errore);

struct Importazione {
    int aggiunti = 0, aggiornati = 0;
    int tagliati = 0;                     // descriptions cut to five rows
    std::map<std::string, int> scartati;  // how many components were left out, by reason
    std::vector<std::string> avvisi;      // what was read otherwise than the file says, and how
    std::string errore;                   // why nothing was changed; "" when the table took the file
    Rifiuto rifiuto = Rifiuto::nessuno;   // and its kind
};
// Reads the text of an .ics file into the table, which holds sheet `foglio`, on day `oggi`: a
// component with the UID of one of its items updates that item, the others are added after the
// last item. When anything is wrong with the file, or its items do not fit, the table is left as
// it was and `errore` says why. The text is taken, and freed once it is parsed.
Importazione importa(std::string testo, const std::string& identita, int foglio, int oggi);

}  // namespace nubo
