// Nubo's items as iCalendar components (RFC 5545) and back: the one place that knows how an item
// and a VEVENT or VTODO stand for each other, for the .ics files and for anything else that
// exchanges items with calendar programs.
//
// What a calendar program shows is written in its standard properties (dates, SUMMARY, DESCRIPTION,
// CONTACT, STATUS, RELATED-TO); what only Nubo has travels exactly in X-NUBO-* properties. On the way
// back a standard property that still says what Nubo wrote gives way to Nubo's exact value, and one
// changed in another program wins.
#pragma once

#include <libical/ical.h>

#include <cstdint>
#include <string>
#include <vector>

#include "schedule/items.h"
#include "schedule/series.h"

namespace nubo {

// Jobs and stuff, open or concluded, are to-dos (VTODO); notes, delay records and any other state
// are events (VEVENT).
bool attivita(unsigned char stato);

// The component of an item. `uid` is its identity, `collegato` the UID of the item it links to
// ("" when it links to none), `oggi` the day of the export (its DTSTAMP); `adesso`, when given
// (seconds since 1970), the moment of a change: its DTSTAMP and LAST-MODIFIED.
icalcomponent* componentedi(const Elemento& e, const std::string& uid, const std::string& collegato, int oggi,
                            std::int64_t adesso = 0);

// What a VEVENT or VTODO gives.
struct Letto {
    std::string collegato;             // RELATED-TO: the UID of the item it links to, "" none
    bool linkgrezzo = false;           // Elemento::link holds a link given as a number
    bool conriga = false;              // the row is given (else the importer chooses one)
    bool tagliato = false;             // the description was longer than five rows
    std::vector<Elemento> occorrenze;  // one item, or one per occurrence of a series Nubo cannot hold
    Serie serie;                       // the item's series, when it is one Nubo holds
    std::string scartato;              // why it is left out, "" when it is read
    std::string guasto;                // what is broken in it, "" when nothing
};

// Reads a VEVENT or VTODO on day `oggi`. `prima` is the item it updates, null for a new one: where
// another program dropped Nubo's own properties, that item's fields stand in for them. `cambiate`
// are its changed occurrences, components of their own with its UID and a RECURRENCE-ID, and
// `seriediprima` the series of the item it updates; `passi` counts down the repetition steps a
// whole file may take.
Letto leggicomponente(icalcomponent* c, const Elemento* prima, const std::vector<icalcomponent*>& cambiate, int oggi,
                      long& passi, const Serie* seriediprima = nullptr);
// What one VEVENT or VTODO says of itself, as one item, whether it repeats or not.
Letto leggisingolo(icalcomponent* c, const Elemento* prima, int oggi);

}  // namespace nubo
