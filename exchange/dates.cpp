/*
 * Converts between libical dates and times and Nubo's day numbers, checks parsed values before
 * they are used, and bounds day numbers to the range of dates libical writes. Timed values with a
 * zone pass through an instant to the user's local day, while dates and floating times keep the
 * day they name.
 */
#include "exchange/dates.h"

#include "platform/platform.h"
#include "schedule/days.h"

namespace nubo {

namespace {

// 1 January 1000 and 30 December 3000: the days libical writes as dates, with the day after (an
// event's exclusive end). A plan lies well within.
constexpr int primogiorno = -371816;
constexpr int ultimogiorno = 359032;

}  // namespace

bool datavalida(const icaltimetype& t) {
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12) return false;
    // icaltime_days_in_month accounts for leap years, so 29 February 2023 fails here.
    if (t.day < 1 || t.day > icaltime_days_in_month(t.month, t.year)) return false;
    return t.is_date ||
           (t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second <= 60);
}

int giornodi(const icaltimetype& t) {
    if (t.is_date || !t.zone) return numerodadata(t.year, t.month, t.day);
    const icaltimezone* zona = t.zone;
    const time_t istante = icaltime_as_timet_with_zone(t, zona);
    int anno, mese, giornomese;
    plat::localdate(static_cast<int64_t>(istante), anno, mese, giornomese);
    return numerodadata(anno, mese, giornomese);
}

int ultimogiornoprima(const icaltimetype& fine) {
    if (fine.is_date) return giornodi(fine) - 1;
    icaltimetype prima = fine;
    // Stepping back one second and normalising lets a floating end at 00:00:00 on the 6th become
    // 23:59:59 on the 5th, so the last day is the 5th.
    prima.second -= 1;
    prima = icaltime_normalize(prima);
    return giornodi(prima);
}

icaltimetype datadigiorno(int giorno) {
    int anno, mese, giornomese;
    datadanumero(giorno, anno, mese, giornomese);
    icaltimetype t = icaltime_null_date();
    t.year = anno;
    t.month = mese;
    t.day = giornomese;
    return t;
}

bool rappresentabile(int giorno) { return giorno >= primogiorno && giorno <= ultimogiorno; }

int entrocalendario(int giorno) {
    return giorno < primogiorno ? primogiorno : (giorno > ultimogiorno ? ultimogiorno : giorno);
}

}  // namespace nubo
