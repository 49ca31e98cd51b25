// A change made here written into the version of a calendar resource other programs share: only
// the properties Nubo owns whose value the item changed are rewritten (the summary and the
// description line by line, the dates moved by whole days with their times and zone, the state,
// the contact, the link), with the standard's bookkeeping (DTSTAMP, LAST-MODIFIED, SEQUENCE);
// every other property, parameter, alarm, time zone and unknown component goes back as it came.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "schedule/items.h"
#include "schedule/series.h"

namespace nubo {

// What a kept version gives as an item.
struct Lettura {
    bool letto = false;
    Elemento e;                       // the item its main component stands for
    Serie serie;                      // the item's series, when it is one Nubo holds
    std::string uid, collegato;       // its UID, and the UID of the item it links to ("" none)
    bool conriga = false;             // it gives its row
    std::string perche;               // why it was not read
    std::vector<std::string> avvisi;  // what was read otherwise than it says (a time zone), and how
};
// Reads the main component of a resource's text. `attuale`, when given, stands in for Nubo's own
// fields that the resource does not carry (another program dropped them, or never had them), and
// `serieattuale` for those of its changed occurrences.
Lettura leggiversione(const std::string& versione, const Elemento* attuale, int oggi,
                      const Serie* serieattuale = nullptr);

struct Rattoppo {
    std::string testo;   // the whole resource to send
    std::string perche;  // why nothing can be sent, "" when `testo` is given
    bool serie = false;  // because the resource is a repeating series Nubo cannot hold as one
};
// Whether a UID names an item here. A link the resource gives to one that does not (an item of
// another calendar, or one this side never took in) was never shown, so it is never taken away.
using Noto = std::function<bool(const std::string& uid)>;

// `versione` with item `e` and its series `s` written into it; `collegato` is the UID of the item it
// links to ("" none), `adesso` the moment of the change in seconds since 1970 (UTC). Without `noto`,
// every UID names an item here.
Rattoppo rattoppa(const std::string& versione, const Elemento& e, const Serie& s, const std::string& collegato,
                  int oggi, std::int64_t adesso, const Noto& noto = {});

// A new resource for an item (and its series) that has none yet, stamped with the moment `adesso`.
std::string nuovaversione(const Elemento& e, const Serie& s, const std::string& uid, const std::string& collegato,
                          int oggi, std::int64_t adesso);

}  // namespace nubo
