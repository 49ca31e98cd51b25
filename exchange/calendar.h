// .ics files and the item table: the items of a sheet written as components of a calendar, and the
// components of a calendar file read into a sheet, all of them or none.
#pragma once

#include <libical/ical.h>

#include <map>
#include <memory>
#include <string>

namespace nubo {

struct Liberacalendario {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Calendario = std::unique_ptr<icalcomponent, Liberacalendario>;

// An empty VCALENDAR, as Nubo writes it.
Calendario nuovocalendario();
// Adds every item of the table, which holds sheet `foglio`, to `calendario`; `oggi` is today.
void aggiungifoglio(icalcomponent* calendario, const std::string& identita, int foglio, int oggi);
// The text of a calendar, every line ending in CR LF.
std::string testodi(icalcomponent* calendario);

struct Importazione {
    int aggiunti = 0, aggiornati = 0;
    int tagliati = 0;                     // descriptions cut to five rows
    std::map<std::string, int> scartati;  // how many components were left out, by reason
    std::string errore;                   // why nothing was changed; "" when the table took the file
};
// Reads the text of an .ics file into the table, which holds sheet `foglio`, on day `oggi`: a
// component with the UID of one of its items updates that item, the others are added after the
// last item. When anything is wrong with the file, or its items do not fit, the table is left as
// it was and `errore` says why.
Importazione importa(const std::string& testo, const std::string& identita, int foglio, int oggi);

}  // namespace nubo
