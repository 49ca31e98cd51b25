// Nubo's day numbers and iCalendar's dates and times. Items lie on whole days: a time becomes the
// day it falls on where the user lives.
#pragma once

#include <libical/ical.h>

namespace nubo {

// True when every field of a date or date-time is in range (years 1 to 9999).
bool datavalida(const icaltimetype& t);
// The day number of a date, or of the local day a time with a zone (UTC or TZID) falls on; a
// floating time is on the day it names.
int giornodi(const icaltimetype& t);
// The last day of something ending at `fine` (exclusive): the day before a date, the day of the
// last second before a time.
int ultimogiornoprima(const icaltimetype& fine);
// A date value for a day number; the day must be representable.
icaltimetype datadigiorno(int giorno);
// True when a day number and the day after it can be written as dates: years 1000 to 3000.
bool rappresentabile(int giorno);
// The nearest representable day.
int entrocalendario(int giorno);

}  // namespace nubo
