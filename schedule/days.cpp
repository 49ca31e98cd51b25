/*
 * Converts between calendar dates and Nubo's day numbers. It also keeps today and the names of the
 * last converted day in the shared giorni record. giornicivili and dacivili do the proleptic
 * Gregorian arithmetic, and numerodadata and datadanumero shift it by giornozero. numerooggi
 * parses the platform's date text into today, and nuovooggi redoes that only when the text
 * changes. meseegiorno and etichettagiorno fill in the day's names from lingua.
 */
#include "schedule/days.h"

#include <cstdlib>

#include "common/lingua.h"
#include "common/state.h"
#include "platform/platform.h"

namespace nubo {

Giorni giorni;

namespace {

constexpr bool bisestile(long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Days from 1 March of year 0 style civil counting (proleptic Gregorian), 0 = 1970-01-01.
constexpr long giornicivili(long y, int m, int d) {
    // Years are counted from March, so the leap day falls last and January and February belong to
    // the year before.
    y -= m <= 2;
    // Floor division into 400-year eras of 146097 days each, which also holds for negative years.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Day of the year counted from 1 March: (153 * months + 2) / 5 gives the days of the months
    // before.
    const long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void dacivili(long z, long& y, int& m, int& d) {
    // The inverse of giornicivili: the era, the year of the era, the day from March, then the
    // month and the day.
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

// With this offset, the day after day 0 is day 1, which is a Monday since 1 mod 7 is 1.
constexpr long giornozero = giornicivili(2017, 12, 31);

std::string etichetta;  // the last day label, reused

const char* const mesiinglesi[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

int numerodadata(int anno, int mese, int giornomese) {
    return static_cast<int>(giornicivili(anno, mese, giornomese) - giornozero);
}

void datadanumero(int d, int& anno, int& mese, int& giornomese) {
    long y;
    dacivili(giornozero + d, y, mese, giornomese);
    anno = static_cast<int>(y);
}

bool nuovooggi() {
    // The text is compared first, so the date is parsed only when it changes. The result is true
    // only when the day number itself moved.
    if (plat::datetext() == testooggi) return false;
    const int prima = giornoattuale;
    numerooggi();
    return giornoattuale != prima;
}

void numerooggi() {
    const std::string t = plat::datetext();
    testooggi = t;
    // For text such as "5 Mar YYYY", numg is 5 and numm is 3. An unknown month gives 1 and a
    // missing year gives 2018.
    numg = std::atoi(t.c_str());
    size_t blank = t.find(' ');
    std::string mese = blank == std::string::npos ? "" : t.substr(blank + 1, 3);
    numm = 1;
    for (int i = 0; i < 12; i++)
        if (mese == mesiinglesi[i]) numm = i + 1;
    size_t blank2 = blank == std::string::npos ? std::string::npos : t.find(' ', blank + 1);
    numa = blank2 == std::string::npos ? 2018 : std::atoi(t.c_str() + blank2 + 1);
    bise = bisestile(numa) ? 29 : 28;
    giornoattuale = numerodadata(numa, numm, numg);
}

void meseegiorno(int d) {
    int anno, mese, giornomese;
    datadanumero(d, anno, mese, giornomese);
    bise = bisestile(anno) ? 29 : 28;
    // The double modulo keeps negative days within weekdays 0..6, which are the first seven
    // entries of lingua.
    nomeg = lingua[((d % 7) + 7) % 7];
    if (dettagli == 1) nomeg = nomeg.substr(0, 3);
    numerog = giornomese;
    nomem = lingua[6 + mese];
}

// The returned reference changes with the next call.
const std::string& etichettagiorno(int d) {
    meseegiorno(d);
    etichetta.assign(nomeg);
    etichetta += ' ';
    etichetta += std::to_string(numerog);
    etichetta += ' ';
    etichetta += nomem;
    return etichetta;
}

void resetdays() {
    giorni = Giorni{};
    etichetta.clear();
    // Reserved so that building a label does not allocate.
    etichetta.reserve(64);
}

}  // namespace nubo
