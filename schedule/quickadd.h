// The quick-add line: one typed line read into a new item's kind, days and text. English and
// Italian words are both understood whatever language Nubo speaks, since a user may think in
// either. Nothing is guessed: a second day, a date that does not exist or a weekday that is not
// its date's stays in the text, where the user sees it.
#pragma once

#include <string>

namespace nubo {

// What one typed line makes: its kind, its days and its text.
struct Aggiunta {
    unsigned char stato = 1;    // 1 job, 2 note, 3 stuff (as an item's stato)
    int primo = 0, ultimo = 0;  // first and last day numbers
    std::string testo;          // the words not understood, in their order, single spaces
};

// Reads `riga`, Latin-1 text typed on day `oggi`; no state of the program is read or changed.
//  - kind: a first word job/lavoro, note/nota, stuff/materiale, with or without ':'; job without.
//  - first day: today/oggi, tomorrow/domani, dopodomani or "dopo domani", "day after tomorrow";
//    a weekday, full or in three letters, the first one on or after today; a date, 24/12,
//    24/12/2027, 24/12/27, 2026-12-24, "12 dic", "dec 12", "12 dec 2027", the next one on or after
//    today when it has no year. A weekday just before a date must be that date's. Without one,
//    today.
//  - last day: "for N days"/"per N giorni" (N 1..366), or "until DAY"/"fino a(l) DAY"/"fino
//    all'DAY", whose weekday or year-less date counts from the first day. Without one, the first.
// Case and accents do not count ("LUNEDÌ", "lunedi"); a recognized word may end with a comma.
Aggiunta leggiaggiunta(const std::string& riga, int oggi);

}  // namespace nubo
