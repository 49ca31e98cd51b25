// One event or to-do of another program's resource (its main component, or a changed occurrence of
// a series) with an item's fields written in: only the properties Nubo owns whose value changed.
#pragma once

#include <libical/ical.h>

#include <cstdint>
#include <string>

#include "exchange/patch.h"
#include "schedule/items.h"

namespace nubo {

// `e` into `c`, whose UID is `uid`; `collegato` is the UID of the item it links to ("" none), and a
// link of `c` that `noto` does not know stays. False, with `perche`, when `c` cannot be read; else
// `revisione` says whether its dates or state changed.
bool rattoppacomponente(icalcomponent* c, const Elemento& e, const std::string& uid, const std::string& collegato,
                        const Noto& noto, int oggi, std::int64_t adesso, bool& revisione, std::string& perche);

// DTSTAMP and LAST-MODIFIED at the moment of the change; SEQUENCE up for a revision (dates, state,
// a series' days), so that other programs take this version as the newer one.
void timbra(icalcomponent* c, std::int64_t adesso, bool revisione);

// A property of Nubo's own (X-NUBO-...).
bool xnubo(icalproperty* p);

}  // namespace nubo
