// The occurrences of a repeating VEVENT or VTODO (RRULE, RDATE, EXDATE) that a board of days can
// use: those from today to a year ahead, each one an item of its own.
#pragma once

#include <libical/ical.h>

#include <vector>

#include "schedule/ruleparts.h"

namespace nubo {

// True when the component repeats (an RRULE or an RDATE).
bool ripetuto(icalcomponent* c);

struct Ripetizione {
    std::vector<int> inizi;  // first day of each occurrence, in order, one per day
    bool esaurito = false;   // the steps ran out before the rule was worked out
};
// The occurrences of `c`, starting at `inizio` (its DTSTART) and lasting `durata` days after their
// first, that end on or after day `dal` and start on or before day `al`; the times in `tolte`
// (changed occurrences, given as components of their own) are left out, as are the EXDATEs.
// `passi` counts down the rule's steps, shared by a whole file so that no rule runs for long.
Ripetizione occorrenze(icalcomponent* c, const icaltimetype& inizio, int durata, int dal, int al,
                       const std::vector<icaltimetype>& tolte, long& passi);

}  // namespace nubo
