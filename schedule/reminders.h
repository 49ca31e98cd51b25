// What a sheet's reminder of the day tells: its items that start today, its jobs due today, and
// its jobs that became overdue since the last reminder. Worked out on a sheet's items wherever they
// come from (the table, or another sheet's files), repeating ones at their occurrences.
#pragma once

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

}  // namespace nubo
