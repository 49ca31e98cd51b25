// Day numbers: every date in Nubo and in the sheet files is a count of days, day 0 being Sunday
// 31 December 2017, so the weekday of day d is d mod 7 (0 Sunday). Gregorian leap years throughout.
#pragma once

#include <cstdint>
#include <string>

namespace nubo {

// The module's state, at its start-up values; resetdays() puts it back whole.
struct Giorni {
    // Today, worked out at start-up and again whenever the platform's date changes.
    int numg = 0, numm = 0, numa = 0;  // day of month, month, year of today
    int bise = 28;                     // February length of the year of the last date converted
    int giornoattuale = 0;             // today's day number
    std::string testooggi;             // the platform's date text today was worked out from

    // Names of the day last given to meseegiorno.
    std::string nomeg;  // weekday name, cut to three characters in full-detail mode
    int numerog = 0;    // day of the month
    std::string nomem;  // month name
};
extern Giorni giorni;
inline int& numg = giorni.numg;
inline int& numm = giorni.numm;
inline int& numa = giorni.numa;
inline int& bise = giorni.bise;
inline int& giornoattuale = giorni.giornoattuale;
inline std::string& testooggi = giorni.testooggi;
inline std::string& nomeg = giorni.nomeg;
inline int& numerog = giorni.numerog;
inline std::string& nomem = giorni.nomem;

// Sets giornoattuale (and numg, numm, numa, bise) from the platform's date text "%d %b %Y".
void numerooggi();
// Works today out again when the platform's date is no longer the one it was worked out from
// (midnight passed, the clock or the time zone changed); true when today moved.
bool nuovooggi();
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
