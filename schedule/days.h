// Day numbers: every date in Nubo and in the sheet files is a count of days, day 0 being Sunday
// 31 December 2017, so the weekday of day d is d mod 7 (0 Sunday). Gregorian leap years throughout.
#pragma once

#include <cstdint>
#include <string>

namespace nubo {

// Today, worked out once at start-up; today does not advance while Nubo runs.
extern int numg, numm, numa;  // day of month, month, year of today
extern int bise;              // February length of the year of the last date converted
extern int giornoattuale;     // today's day number

// Names of the day last given to meseegiorno.
extern std::string nomeg;  // weekday name, cut to three characters in full-detail mode
extern int numerog;        // day of the month
extern std::string nomem;  // month name

// Sets giornoattuale (and numg, numm, numa, bise) from the platform's date text "%d %b %Y".
void numerooggi();
// Sets nomeg, numerog, nomem and bise for day number d.
void meseegiorno(int d);
// The heading of day d, "weekday day month", after meseegiorno(d); the text is reused by the next
// call, so labels drawn every frame cost no allocation.
const std::string& etichettagiorno(int d);

// The day number of a calendar date, and the date of a day number.
int numerodadata(int anno, int mese, int giornomese);
void datadanumero(int d, int& anno, int& mese, int& giornomese);

// A sum of day numbers (or of positions made from them) worked out in 64 bits, held within
// basso..alto, by default 32 bits: a hand-edited sheet may hold any day.
constexpr int tenuto(int64_t v, int64_t basso = INT32_MIN, int64_t alto = INT32_MAX) {
    return static_cast<int>(v < basso ? basso : (v > alto ? alto : v));
}

void resetdays();

}  // namespace nubo
