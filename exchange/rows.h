// Rows for new items: the board lays boxes 40 pixels high in rows 50 pixels apart below its top
// bar, and a new box goes where it covers no box that was there before it on its days.
#pragma once

#include <vector>

namespace nubo {

// Places the new items of the table. Those in `conriga` came with a row (an item Nubo exported):
// they keep it unless it covers, on their days, a box of the items before `primi` (the sheet as it
// was), so that an export imported into an empty sheet keeps its layout. The others, and those
// moved, take the topmost row where they lie on no other box across their days (an open job past
// its last day reaches today, as its red extension does), or the row with fewest such boxes when
// none is free.
void sceglirighe(const std::vector<int>& conriga, const std::vector<int>& senzariga, int primi, int oggi);

}  // namespace nubo
