// The alarms other calendar programs set on a resource (VALARM): when each goes off for the item
// as it stands here, so that Nubo reminds at that moment as they would.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "schedule/items.h"
#include "schedule/series.h"

namespace nubo {

struct Allarme {
    int64_t quando = 0;  // seconds since 1970 (UTC)
    int giorno = 0;      // the first day of the occurrence it is for
};

// The alarms of the main component of the kept version `versione` that go off after `dal` and up
// to `al` (seconds since 1970), for item `e` with its series `s` as they are now: a relative alarm
// follows the item (each occurrence of a series) to the days it lies on here, at the time of day
// the resource gives; an alarm at a fixed moment stays there. Closed items and occurrences have
// none; a version that cannot be read has none.
std::vector<Allarme> allarmidi(const std::string& versione, const Elemento& e, const Serie& s, int64_t dal, int64_t al);

}  // namespace nubo
