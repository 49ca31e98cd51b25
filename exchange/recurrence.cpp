#include "exchange/recurrence.h"

#include <set>

#include "exchange/dates.h"

namespace nubo {

namespace {

// A daily rule gives 366 occurrences in a year ahead; anything past that is a rule gone wild.
constexpr std::size_t occorrenzemassime = 400;

bool stessomomento(const icaltimetype& a, const icaltimetype& b) {
    if (a.is_date || b.is_date) return icaltime_compare_date_only(a, b) == 0;
    return icaltime_compare(a, b) == 0;
}

bool escluso(icalcomponent* c, const icaltimetype& t, const std::vector<icaltimetype>& tolte) {
    for (const icaltimetype& x : tolte)
        if (stessomomento(x, t)) return true;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY))
        if (stessomomento(icalproperty_get_exdate(p), t)) return true;
    return false;
}

}  // namespace

bool ripetuto(icalcomponent* c) {
    return icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY) ||
           icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY);
}

Ripetizione occorrenze(icalcomponent* c, const icaltimetype& inizio, int durata, int dal, int al,
                       const std::vector<icaltimetype>& tolte, long& passi) {
    Ripetizione r;
    std::set<int> giorni;
    auto considera = [&](icaltimetype t) {
        if (!t.zone) t.zone = inizio.zone;
        const int g = giornodi(t);
        if (static_cast<long long>(g) + durata >= dal && g <= al && !escluso(c, t, tolte)) giorni.insert(g);
        return g;
    };
    considera(inizio);
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY); p && !r.esaurito;
         p = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype regola = icalproperty_get_rrule(p);
        icalrecur_iterator* it = icalrecur_iterator_new(regola, inizio);
        if (!it) continue;
        // A rule started long ago is picked up shortly before today, not stepped through from its
        // start; a COUNT must be counted from the start.
        const long long salto = static_cast<long long>(dal) - durata - 2;
        if (regola.count == 0 && giornodi(inizio) < salto && rappresentabile(static_cast<int>(salto))) {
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
