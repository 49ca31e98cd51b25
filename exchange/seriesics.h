// A series as iCalendar components and back: the rule (RRULE), the removed days (EXDATE) and the
// changed occurrences (components of the same UID with a RECURRENCE-ID). A series keeps its rule
// on whole days; the rule a calendar wrote stays in the version kept of it, and is written anew
// only when the series' days changed here.
#pragma once

#include <libical/ical.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "schedule/items.h"
#include "schedule/series.h"

namespace nubo {

// The time a series' occurrences are counted from: DTSTART, or DUE for a to-do without one.
icaltimetype basedi(icalcomponent* c);

// True when Nubo holds event or to-do `c` as one series, whose rule on whole days is `regola`.
bool seriereggibile(icalcomponent* c, std::string& regola);
// The occurrences of its own (changed or removed) a series from `c` with changed occurrences
// `cambiate` may keep: past variantimassime Nubo does not hold it as one series.
std::size_t variantidi(icalcomponent* c, const std::vector<icalcomponent*>& cambiate);
// The series event or to-do `c` gives, `e` being what it says of itself and `cambiate` its changed
// occurrences; `attuale`, when given, is the series as Nubo has it, whose occurrences' own fields
// stand in for what a changed occurrence does not say (its row, its icon). False when Nubo cannot hold it as one series
// (more than one rule, RDATEs, a rule by hours or minutes, one that lists times of a day, or more
// occurrences of its own than a series keeps): it is then read as before, an item per occurrence.
bool serieda(icalcomponent* c, const std::vector<icalcomponent*>& cambiate, const Elemento& e, const Serie* attuale,
             Serie& s);

// The day on the board of an occurrence named by time `t` (a RECURRENCE-ID, an EXDATE) of a series
// counted from `base`, whose days lie `scarto` days from the board's.
int giornodioccorrenza(const icaltimetype& t, const icaltimetype& base, int scarto);
// The time that names the occurrence on board day `giorno`: `base`'s time of day on that day.
icaltimetype tempodioccorrenza(int giorno, const icaltimetype& base, int scarto);

// The RRULE property of rule `regola` for a series counted from `base`: an UNTIL day becomes the
// time of the last occurrence when the series has times.
icalproperty* proprietaregola(const std::string& regola, const icaltimetype& base, int scarto);
// An EXDATE or RECURRENCE-ID property (kind `k`) naming the occurrence on board day `giorno`, in
// the zone of `base`.
icalproperty* proprietaoccorrenza(icalproperty_kind k, int giorno, const icaltimetype& base, int scarto);

// Component `c` of an item made here (componentedi) given its series' rule and removed days; its
// changed occurrences appended to `altri`, each to be freed by the caller.
void aggiungiserie(icalcomponent* c, const Serie& s, const std::string& uid, const std::string& collegato, int oggi,
                   std::int64_t adesso, std::vector<icalcomponent*>& altri);

// The text of an item's components: its own (componentedi), with its series' rule and removed days,
// then one per changed occurrence.
std::string componentiitem(const Elemento& e, const Serie& s, const std::string& uid, const std::string& collegato,
                           int oggi, std::int64_t adesso = 0);

}  // namespace nubo
