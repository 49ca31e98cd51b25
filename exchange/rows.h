// Rows for items that come without one: the board lays boxes 40 pixels high in rows 50 pixels
// apart below its top bar, and a new box goes where it covers no other box on its days.
#pragma once

#include <vector>

namespace nubo {

// Chooses rows, one after the other, for the items of the table whose indices are in `nuovi`: the
// topmost row where the box lies on no other box across its days (an open job past its last day
// reaches today, as its red extension does), or the row with fewest such boxes when none is free.
// Every item of the table not in `nuovi` keeps its row and counts.
void sceglirighe(const std::vector<int>& nuovi, int oggi);

}  // namespace nubo
