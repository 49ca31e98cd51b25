// A sheet read from its files without loading it, to look through the sheets that are not shown:
// the item table, what the last load or save remembers and the files all stay as they are.
#pragma once

#include <vector>

#include "schedule/origins.h"
#include "schedule/series.h"
#include "schedule/sheetlines.h"

namespace nubo {

// One item of a sheet's files, as a load would put it in the table.
struct Voce {
    Campidati dati;
    Campitesti testi;
};

// The items of sheet n (1..3) in file order, the first `capacita` as a load takes them. A sheet
// that a load would not show (a file that is not a regular file, too large or unreadable, or two
// files that disagree) reads as no items; missing files are an empty sheet.
// `leggibile`, when given, says whether the files could be read.
std::vector<Voce> leggifoglio(int n, bool* leggibile = nullptr);
// Its repeats by item index, as far as the file beside it can be read; none when it has none.
std::vector<Serie> leggiseriefoglio(int n);
// And its origins by item index.
std::vector<Origine> leggioriginifoglio(int n);

}  // namespace nubo
