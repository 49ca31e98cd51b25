// What a sheet's reminder of the day tells: its items that start today, its jobs due today, and
// its jobs that became overdue since the last reminder. Worked out on a sheet's items wherever they
// come from (the table, or another sheet's files), repeating ones at their occurrences. And the
// file "reminded" in the data folder, which keeps what was shown.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "schedule/items.h"
#include "schedule/series.h"

namespace nubo {

constexpr int titolimassimi = 3;  // first lines a reminder names; the rest are counted

struct Giornata {
    int iniziano = 0;                 // open items (jobs and notes) whose first day is today, not due today
    int scadono = 0;                  // jobs whose last day is today
    int scaduti = 0;                  // jobs whose last day passed since the last reminder, still open
    std::vector<std::string> titoli;  // first lines of the first titolimassimi: due, overdue, starting
    bool vuota() const { return iniziano + scadono + scaduti == 0; }
};

// The day `oggi` of a sheet's items, `serie` by item index (shorter when the last items do not
// repeat). Jobs count as overdue when their last day is in `dal` .. oggi - 1: `dal` is the day of
// the last reminder, or yesterday when there was none.
Giornata giornatadi(const std::vector<Elemento>& items, const std::vector<Serie>& serie, int oggi, int dal);

// What "reminded" keeps: the day each sheet's reminder of the day was last shown, and the moment
// (seconds since 1970) up to which alarms were shown; INT_MIN for what it does not say. Each is
// written as soon as a notification is shown, so that a run cut short shows none again.
struct Fatto {
    int giorni[3] = {INT_MIN, INT_MIN, INT_MIN};
    int64_t allarmi = INT64_MIN;
    int almomento = 0;  // when not 0: of the alarms at `allarmi` itself only the first this many
};

// The local day of a moment.
int giornodi(int64_t adesso);

// "reminded" as it is at the moment `adesso`. A day or a moment it cannot have kept by then (after
// tomorrow, or a day after now: beyond a clock put back), or a line that cannot be read, is damaged:
// left unsaid, and said in `guasto` ("" when none). A moment to come within that margin is left
// unsaid without a word.
Fatto leggifatto(int64_t adesso, std::string& guasto);
// Writes it beside the old file and renames it over: a cut-off write leaves the old one. False when
// it cannot.
bool scrivifatto(const Fatto& f);

}  // namespace nubo
