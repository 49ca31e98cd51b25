#include "exchange/recurrence.h"

#include <algorithm>
#include <set>

#include "exchange/dates.h"

namespace nubo {

namespace {

// A daily rule gives 366 occurrences in a year ahead; anything past that is a rule gone wild.
constexpr std::size_t occorrenzemassime = 400;
// Times of a day a rule lists that are stepped through as they are: an hourly list, not more.
constexpr long long tempiesatti = 24;

// A time in UTC as a number that orders as the time does: its day, and with a time of day its
// moment too.
long long giornoutc(const icaltimetype& t) {
    const icaltimetype u = icaltime_convert_to_zone(t, icaltimezone_get_utc_timezone());
    return (u.year * 100LL + u.month) * 100 + u.day;
}
long long momentoutc(const icaltimetype& t) {
    const icaltimetype u = icaltime_convert_to_zone(t, icaltimezone_get_utc_timezone());
    return ((giornoutc(u) * 100 + u.hour) * 100 + u.minute) * 100 + u.second;
}

// The times left out of a repetition, looked up as libical compares them: a date stands for its
// whole day, a time for its moment. One lookup per step, not one pass over them all: a series may
// have thousands of changed occurrences.
struct Esclusi {
    std::set<long long> giorni;      // days of all of them
    std::set<long long> giornisolo;  // days of those given as dates
    std::set<long long> momenti;     // moments of those given with a time of day
};

void escludi(Esclusi& e, const icaltimetype& x) {
    e.giorni.insert(giornoutc(x));
    if (x.is_date)
        e.giornisolo.insert(giornoutc(x));
    else
        e.momenti.insert(momentoutc(x));
}

bool escluso(const Esclusi& e, const icaltimetype& t) {
    if (e.giorni.empty()) return false;
    if (t.is_date) return e.giorni.count(giornoutc(t)) > 0;
    return e.giornisolo.count(giornoutc(t)) > 0 || e.momenti.count(momentoutc(t)) > 0;
}

template <std::size_t N>
void soloestremi(short (&parte)[N]) {
    const int n = valori(parte);
    if (n < 2) return;
    const auto [a, b] = std::minmax_element(parte, parte + n);
    const short primo = *a, ultimo = *b;
    parte[0] = primo;
    parte[1] = ultimo;
    std::fill(parte + 2, parte + N, static_cast<short>(ICAL_RECURRENCE_ARRAY_MAX));
}

// The periods of a rule in a span of days: the steps libical may take looking for a match.
long long periodi(const icalrecurrencetype& r, long long giorni) {
    static const long long pergiorno[] = {86400, 1440, 24, 1};  // SECONDLY, MINUTELY, HOURLY, DAILY
    long long n = giorni;
    if (r.freq <= ICAL_DAILY_RECURRENCE) n = giorni * pergiorno[r.freq];
    if (r.freq == ICAL_WEEKLY_RECURRENCE) n = giorni / 7;
    if (r.freq == ICAL_MONTHLY_RECURRENCE) n = giorni / 28;
    if (r.freq == ICAL_YEARLY_RECURRENCE) n = giorni / 365;
    return n / std::max<short>(1, r.interval);
}

// True when parts of a rule may leave periods without an occurrence: looking for the next one may
// then step through every period up to the rule's end (never found, for 30 February).
bool saltaperiodi(const icalrecurrencetype& r) {
    int parti = valori(r.by_month) + valori(r.by_week_no) + valori(r.by_year_day) + valori(r.by_month_day) +
                valori(r.by_day) + valori(r.by_set_pos);
    if (r.freq <= ICAL_HOURLY_RECURRENCE) parti += valori(r.by_hour);
    if (r.freq <= ICAL_MINUTELY_RECURRENCE) parti += valori(r.by_minute);
    if (r.freq == ICAL_SECONDLY_RECURRENCE) parti += valori(r.by_second);
    return parti > 0;
}

// A rule made to give the same days with bounded work. Nubo needs days, not times: many times of a
// day (BYHOUR, BYMINUTE, BYSECOND, up to 87,840 of them) come down to the first and the last,
// whose days where the user lives hold all the others; a COUNT or a BYSETPOS counts times, so
// they stay. Its end is brought to `fine`: libical looks for a match period after period up to
// the rule's end, for centuries when its parts never meet.
void riduci(icalrecurrencetype& r, const icaltimetype& fine) {
    const long long tempi =
        std::max(1, valori(r.by_hour)) * std::max(1, valori(r.by_minute)) * std::max(1, valori(r.by_second));
    if (r.freq >= ICAL_DAILY_RECURRENCE && r.count == 0 && valori(r.by_set_pos) == 0 && tempi > tempiesatti) {
        soloestremi(r.by_hour);
        soloestremi(r.by_minute);
        soloestremi(r.by_second);
    }
    if (icaltime_is_null_time(r.until) || icaltime_compare(r.until, fine) > 0) r.until = fine;
}

}  // namespace

bool ripetuto(icalcomponent* c) {
    return icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY) ||
           icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY);
}

Ripetizione occorrenze(icalcomponent* c, const icaltimetype& inizio, int durata, int dal, int al,
                       const std::vector<icaltimetype>& tolte, long& passi) {
    Ripetizione r;
    Esclusi esclusi;
    for (const icaltimetype& x : tolte) escludi(esclusi, x);
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY))
        escludi(esclusi, icalproperty_get_exdate(p));
    std::set<int> giorni;
    auto considera = [&](icaltimetype t) {
        if (!t.zone) t.zone = inizio.zone;
        const int g = giornodi(t);
        if (static_cast<long long>(g) + durata >= dal && g <= al && !escluso(esclusi, t)) giorni.insert(g);
        return g;
    };
    considera(inizio);
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY); p && !r.esaurito;
         p = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype regola = icalproperty_get_rrule(p);
        // Two days past the last one looked at: a time in another zone may fall a day off.
        icaltimetype fine = datadigiorno(entrocalendario(al + 2));
        fine.is_date = inizio.is_date;
        fine.zone = inizio.zone;
        riduci(regola, fine);
        icalrecur_iterator* it = icalrecur_iterator_new(regola, inizio);
        if (!it) continue;
        // A rule started long ago is picked up shortly before today, not stepped through from its
        // start; a COUNT must be counted from the start.
        const long long salto = static_cast<long long>(dal) - durata - 2;
        int primo = giornodi(inizio);
        if (regola.count == 0 && giornodi(inizio) < salto && rappresentabile(static_cast<int>(salto))) {
            primo = static_cast<int>(salto);
            icaltimetype da = datadigiorno(static_cast<int>(salto));
            da.is_date = inizio.is_date;
            da.hour = inizio.hour, da.minute = inizio.minute, da.second = inizio.second;
            da.zone = inizio.zone;
            if (!icalrecur_iterator_set_start(it, da) && !icaltime_is_null_time(regola.until) &&
                giornodi(regola.until) < dal) {
                icalrecur_iterator_free(it);
                continue;
            }
        }
        // Where periods may pass without an occurrence, each one it may step through is paid for.
        if (saltaperiodi(regola)) {
            passi -=
                static_cast<long>(std::min<long long>(periodi(regola, std::max(0LL, al + 2LL - primo)), passi + 1LL));
            if (passi < 0) {
                r.esaurito = true;
                icalrecur_iterator_free(it);
                break;
            }
        }
        for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t); t = icalrecur_iterator_next(it)) {
            if (--passi < 0) {
                r.esaurito = true;
                break;
            }
            if (!datavalida(t) || considera(t) > al || giorni.size() > occorrenzemassime) break;
        }
        icalrecur_iterator_free(it);
    }
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype d = icalproperty_get_rdate(p);
        const icaltimetype t = icaltime_is_null_time(d.time) ? d.period.start : d.time;
        if (datavalida(t)) considera(t);
    }
    r.inizi.assign(giorni.begin(), giorni.end());
    if (r.inizi.size() > occorrenzemassime) r.inizi.resize(occorrenzemassime);
    return r;
}

}  // namespace nubo
