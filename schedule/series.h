// Repeating items. An item that repeats keeps its one slot in the table as its first occurrence
// (days, row, state, icon, texts); its rule and the occurrences that differ from it are kept here
// by item index, and saved beside the sheet as "repeat1n.sch" under the same commit mark. A sheet
// read without that file shows each item once, so its two files stay what they always were.
//
// A rule is an iCalendar RRULE value ("FREQ=WEEKLY;BYDAY=MO,TH"), worked out by libical on the
// rule's own dates; an occurrence is named for good by the first day the rule gives it.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "schedule/items.h"

namespace nubo {

constexpr int nonripete = INT_MIN;  // the occurrence named by an item that does not repeat

// One occurrence that is not as the rule gives it: removed, or with fields of its own (concluded,
// moved, changed).
struct Variante {
    int giorno = 0;  // the first day the rule gives it
    bool tolta = false;
    Elemento e;  // its fields, when not removed
    bool operator==(const Variante&) const = default;
};

// The occurrences of its own a series keeps at most: its record in the file holds no more.
constexpr std::size_t variantimassime = 100000;

struct Serie {
    std::string regola;  // RRULE value; "" when the item does not repeat
    // Days from the rule's own dates to the board's: a series from a calendar kept in another time
    // zone may fall a day later or earlier here.
    int scarto = 0;
    std::vector<Variante> varianti;  // by giorno, rising
    bool operator==(const Serie&) const = default;
    bool vuota() const { return regola.empty(); }
};

// The first days a series' rule gives from `da` up to `orizzonte` (and its own first day),
// reused until it changes.
struct Sviluppo {
    std::uint64_t versione = 0;  // the series' version it was worked out for; 0 never
    int primo = 0;               // and the item's first day then, which a move of the whole changes
    int da = INT_MIN;            // first day looked at after the series' own first day
    int orizzonte = INT_MIN;     // last day looked at
    bool finito = false;         // the rule ends before the horizon or gave all it could
    bool contato = false;        // the rule counts its occurrences: worked out from its first day
    std::vector<int> giorni;
};

// The shown sheet's series by item index; items past its end do not repeat.
struct Serii {
    std::vector<Serie> voci;
    std::vector<std::uint64_t> versioni;  // moves on with each series' every change
    std::vector<Sviluppo> sviluppi;
    std::uint64_t generazione = 0;  // moves on with every change, so a save knows one is due
};
extern Serii serii;

const Serie& seriedi(int i);
// Replaces item i's series (an empty one: the item no longer repeats).
void mettiserie(int i, const Serie& s);
bool ripete(int i);

// Whether a rule is one a series can keep: libical reads it and it repeats by days or longer.
bool regolavalida(const std::string& regola);

struct Occorrenza {
    int giorno = nonripete;  // the first day the rule gives it, nonripete for a single item
    Elemento e;              // its fields: the item's, on its days, unless it is a variant
    bool variante = false;   // its fields are its own
};
// The occurrences of series i with any day in dal..al, by their first day; removed ones are none.
// At most `massimo`.
std::vector<Occorrenza> occorrenzetra(int i, int dal, int al, int massimo);
// The same for a series kept apart from the shown sheet (another sheet's, read from its files),
// whose first occurrence is `primo`: worked out afresh each time.
std::vector<Occorrenza> occorrenzedi(const Serie& serie, const Elemento& primo, int dal, int al, int massimo);
// The occurrence of series i the rule names `giorno`, as it stands; false when the rule gives no
// such day or it was removed.
bool occorrenza(int i, int giorno, Occorrenza& o);
// The first occurrence of a job series still open after its last day, before `oggi`.
bool primaaperta(int i, int oggi, Occorrenza& o);
// The first occurrence of series i that ends on or after day `dal`.
bool prossima(int i, int dal, Occorrenza& o);

// Item i's series with occurrence `giorno` as `v` says; a variant equal to what the rule gives
// is dropped. The caller records the step and saves.
void mettivariante(int i, const Variante& v);
// Series i ends before day `dal`: its rule stops there, and what differed from then on goes. From
// its first day on, the item no longer repeats.
void fermada(int i, int dal);
// Item i repeats by `regola` (made here, on the board's days), or no longer when it is ""; what
// differed on days the rule no longer gives goes.
void mettiregola(int i, const std::string& regola);
// The whole of series i moves by `giorni` days: its first occurrence, its variants, and a rule of
// Nubo's own control with them (its weekdays, its last day); a rule of another calendar stays.
void spostaserie(int i, int giorni);

// Item i was given a row in place of `prima`: the occurrences of its series on that row follow it.
void seguiriga(int i, int prima);

// The series as the file holds them: a first line "nubo-repeats 1", then for each series a line
// "item|shift|rule|variants" followed by that many lines "day|removed|first|last|row|state|link|
// icon|phone|line1|...|line5" (texts with "%", "|", CR and LF as %XX).
std::string testoserie(int items);
// Reads a file's bytes into `voci`. What is damaged from some record on is left out, and `guasto`
// says where; the records before it stand.
void leggiserie(const std::string& byte, std::vector<Serie>& voci, std::string& guasto);

void resetseries();

}  // namespace nubo
