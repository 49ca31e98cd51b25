// An item's days written into another program's event or to-do: each date moved by whole days,
// keeping its time, zone and value type, and landing on the user's day across summer-time changes.
#pragma once

#include <libical/ical.h>

#include "schedule/items.h"

namespace nubo {

// Every property of kind `k` taken out of `c`.
void toglitutte(icalcomponent* c, icalproperty_kind k);

// The days of `e` into the dates of `c`, which held those of `b`.
void spostagiorni(icalcomponent* c, const Elemento& b, const Elemento& e);

}  // namespace nubo
