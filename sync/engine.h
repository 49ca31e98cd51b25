// One sync of a sheet with its CalDAV collection, both ways, on the loaded item table. Local
// changes go out with If-Match on the ETag they last agreed on; remote changes come in: a new
// resource is a new item (on a free row), a changed one updates its item, one gone from the server
// concludes its item (Nubo never deletes). When both sides changed an item, the local version wins
// on the server and the remote one is kept as a new concluded item, a conflict copy.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "schedule/items.h"
#include "schedule/origins.h"
#include "schedule/series.h"
#include "sync/caldav.h"
#include "sync/merge.h"
#include "sync/state.h"

namespace nubo {

struct Esitosync {
    int mandati = 0, ricevuti = 0, nuovi = 0, conclusi = 0, conflitti = 0;
    bool cambiato = false;                // the items changed: they must be saved
    std::vector<int> cambiati;            // items that were there and changed
    std::vector<int> conriga, senzariga;  // items added, with the row they came with or for a row to be chosen
    std::vector<std::string> avvisi;      // what was left out, and why
    int tenuti = 0;      // items changed here and kept here, not sent (their resource is a series Nubo cannot hold)
    std::string errore;  // why the sync stopped; the table holds what came in before
};

// A sheet's items and their origins (the resources they stand for), as a sync works on them.
struct Copia {
    std::vector<Elemento> elementi;
    std::vector<Origine> origini;  // by item; as many as the items
    std::vector<Serie> serie;      // by item; items past its end do not repeat
};

// Sheet `foglio`'s items, in `copia` (at most `posto` of them), with collection `c`. `stato` is
// what they last agreed on and is brought up to date; `identita` names the folder's own UIDs;
// `oggi` is today. It touches neither the item table nor any file, so it may run on a thread of
// its own while the window goes on.
// `fermo`, when given and set, ends the sync before its next put: what was done so far stands.
// A changed item is written into the version of its resource kept in its origin, so that what
// other programs keep in it goes back as it came; when both sides changed it, the changes are
// merged field by field against that version, and only one field changed both ways to different
// values makes a conflict copy. A resource is known by its UID whatever the state says, so a lost
// or damaged state never brings an item in twice.
Esitosync sincronizza(int foglio, const Collezione& c, const std::string& identita, int oggi, Copia& copia, int posto,
                      Statosync& stato, const std::atomic<bool>* fermo = nullptr);

}  // namespace nubo
