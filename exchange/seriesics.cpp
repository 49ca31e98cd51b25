#include "exchange/seriesics.h"

#include <algorithm>
#include <cstdlib>

#include "exchange/dates.h"
#include "exchange/mapping.h"
#include "schedule/days.h"
#include "schedule/ruleparts.h"

namespace nubo {

namespace {

int giornoproprio(const icaltimetype& t) { return numerodadata(t.year, t.month, t.day); }

// `t` in the zone of `base`, where both have one: its date is then the one the rule counts.
icaltimetype nellazona(icaltimetype t, const icaltimetype& base) {
    if (t.is_date || base.is_date || !t.zone || !base.zone || t.zone == base.zone) return t;
    return icaltime_convert_to_zone(t, const_cast<icaltimezone*>(base.zone));
}

int secondidelgiorno(const icaltimetype& t) { return t.is_date ? 0 : t.hour * 3600 + t.minute * 60 + t.second; }

// The rule of property `p` on whole days, for a series counted from `base`; false when days alone
// cannot say what it gives.
bool regolaperigiorni(icalproperty* p, const icaltimetype& base, std::string& regola) {
    icalrecurrencetype r = icalproperty_get_rrule(p);
    if (r.freq < ICAL_DAILY_RECURRENCE || r.freq > ICAL_YEARLY_RECURRENCE) return false;
    // Times of a day a rule lists may fall on other days here than the series' own time.
    if (valori(r.by_hour) || valori(r.by_minute) || valori(r.by_second)) return false;
    if (!icaltime_is_null_time(r.until) && !r.until.is_date) {
        // The last day an occurrence starts: UNTIL's day where the series lives, the day before
        // when its time comes before the series' time of day.
        const icaltimetype u = nellazona(r.until, base);
        if (!datavalida(u)) return false;
        int ultimo = giornoproprio(u);
        if (!base.is_date && secondidelgiorno(base) > secondidelgiorno(u)) ultimo--;
        int a, m, g;
        datadanumero(ultimo, a, m, g);
        icaltimetype d = icaltime_null_date();
        d.year = a, d.month = m, d.day = g;
        d.hour = d.minute = d.second = 0;
        r.until = d;
    }
    char* t = icalrecurrencetype_as_string_r(&r);
    regola = t ? t : "";
    std::free(t);
    return regolavalida(regola);
}

int quante(icalcomponent* c, icalproperty_kind k) {
    int n = 0;
    for (icalproperty* p = icalcomponent_get_first_property(c, k); p; p = icalcomponent_get_next_property(c, k)) n++;
    return n;
}

// Variants in the order they were read put in order of their days; of those on one day the last
// read stands.
void ordina(std::vector<Variante>& v) {
    std::stable_sort(v.begin(), v.end(), [](const Variante& a, const Variante& b) { return a.giorno < b.giorno; });
    const auto primo =
        std::unique(v.rbegin(), v.rend(), [](const Variante& a, const Variante& b) { return a.giorno == b.giorno; });
    v.erase(v.begin(), primo.base());
}

}  // namespace

icaltimetype basedi(icalcomponent* c) {
    const icaltimetype t = icalcomponent_get_dtstart(c);
    if (!icaltime_is_null_time(t) || icalcomponent_isa(c) != ICAL_VTODO_COMPONENT) return t;
    return icalcomponent_get_due(c);
}

int giornodioccorrenza(const icaltimetype& t, const icaltimetype& base, int scarto) {
    return tenuto(static_cast<int64_t>(giornoproprio(nellazona(t, base))) + scarto);
}

icaltimetype tempodioccorrenza(int giorno, const icaltimetype& base, int scarto) {
    icaltimetype t = base;
    int a, m, g;
    datadanumero(tenuto(static_cast<int64_t>(giorno) - scarto), a, m, g);
    t.year = a, t.month = m, t.day = g;
    return t;
}

icalproperty* proprietaregola(const std::string& regola, const icaltimetype& base, int scarto) {
    icalrecurrencetype r = icalrecurrencetype_from_string(regola.c_str());
    if (!icaltime_is_null_time(r.until) && !base.is_date) {
        icaltimetype u = tempodioccorrenza(giornoproprio(r.until) + scarto, base, scarto);
        // With a zone, UNTIL is written in UTC.
        if (u.zone) u = icaltime_convert_to_zone(u, icaltimezone_get_utc_timezone());
        r.until = u;
    }
    return icalproperty_new_rrule(r);
}

icalproperty* proprietaoccorrenza(icalproperty_kind k, int giorno, const icaltimetype& base, int scarto) {
    const icaltimetype t = tempodioccorrenza(giorno, base, scarto);
    icalproperty* p = k == ICAL_EXDATE_PROPERTY ? icalproperty_new_exdate(t) : icalproperty_new_recurrenceid(t);
    if (base.is_date) {
        icalproperty_add_parameter(p, icalparameter_new_value(ICAL_VALUE_DATE));
    } else if (base.zone && base.zone != icaltimezone_get_utc_timezone()) {
        const char* tzid = icaltimezone_get_tzid(const_cast<icaltimezone*>(base.zone));
        if (tzid) icalproperty_add_parameter(p, icalparameter_new_tzid(tzid));
    }
    return p;
}

bool seriereggibile(icalcomponent* c, std::string& regola) {
    if (quante(c, ICAL_RRULE_PROPERTY) != 1 || quante(c, ICAL_RDATE_PROPERTY) || quante(c, ICAL_EXRULE_PROPERTY) ||
        icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY))
        return false;
    const icaltimetype base = basedi(c);
    if (icaltime_is_null_time(base) || !datavalida(base)) return false;
    return regolaperigiorni(icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY), base, regola);
}

std::size_t variantidi(icalcomponent* c, const std::vector<icalcomponent*>& cambiate) {
    return cambiate.size() + static_cast<std::size_t>(quante(c, ICAL_EXDATE_PROPERTY));
}

bool serieda(icalcomponent* c, const std::vector<icalcomponent*>& cambiate, const Elemento& e, const Serie* attuale,
             Serie& s) {
    Serie x;
    if (!seriereggibile(c, x.regola) || variantidi(c, cambiate) > variantimassime) return false;
    const icaltimetype base = basedi(c);
    x.scarto = tenuto(static_cast<int64_t>(e.giornoinizio) - giornoproprio(base));
    x.varianti.reserve(variantidi(c, cambiate));
    for (icalcomponent* k : cambiate) {
        const icaltimetype id = icalcomponent_get_recurrenceid(k);
        if (icaltime_is_null_time(id) || !datavalida(id)) continue;
        Variante v;
        v.giorno = giornodioccorrenza(id, base, x.scarto);
        if (icalcomponent_get_status(k) == ICAL_STATUS_CANCELLED) {
            v.tolta = true;
        } else {
            // Another program's own fields for the occurrence, Nubo's as the occurrence has them
            // here, or as the series does.
            Elemento comeserie = e;
            comeserie.giornoinizio = v.giorno;
            comeserie.giornofine = tenuto(static_cast<int64_t>(v.giorno) + e.giornofine - e.giornoinizio);
            const Variante* qui = nullptr;
            if (attuale) {
                const auto a = std::lower_bound(attuale->varianti.begin(), attuale->varianti.end(), v.giorno,
                                                [](const Variante& x, int g) { return x.giorno < g; });
                if (a != attuale->varianti.end() && a->giorno == v.giorno && !a->tolta) qui = &*a;
            }
            const Letto l = leggisingolo(k, qui ? &qui->e : &comeserie, e.giornoinizio);
            if (l.occorrenze.empty()) continue;
            v.e = l.occorrenze.front();
            v.e.link = e.link;
        }
        x.varianti.push_back(std::move(v));
    }
    // A day both changed and removed is removed.
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype t = icalproperty_get_exdate(p);
        if (icaltime_is_null_time(t) || !datavalida(t)) continue;
        Variante v;
        v.giorno = giornodioccorrenza(t, base, x.scarto);
        v.tolta = true;
        x.varianti.push_back(std::move(v));
    }
    ordina(x.varianti);
    s = std::move(x);
    return true;
}

void aggiungiserie(icalcomponent* c, const Serie& s, const std::string& uid, const std::string& collegato, int oggi,
                   std::int64_t adesso, std::vector<icalcomponent*>& altri) {
    if (s.vuota()) return;
    // A rule counts from a start: a to-do due on its one day starts on it too.
    if (!icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY)) {
        icalproperty* d = icalcomponent_get_first_property(c, ICAL_DUE_PROPERTY);
        if (d) icalcomponent_add_property(c, icalproperty_new_dtstart(icalproperty_get_due(d)));
    }
    const icaltimetype base = basedi(c);
    icalcomponent_add_property(c, proprietaregola(s.regola, base, s.scarto));
    const bool todo = icalcomponent_isa(c) == ICAL_VTODO_COMPONENT;
    for (const Variante& v : s.varianti) {
        if (v.tolta) {
            icalcomponent_add_property(c, proprietaoccorrenza(ICAL_EXDATE_PROPERTY, v.giorno, base, s.scarto));
            continue;
        }
        // A changed occurrence is of the series' kind, whatever its state: its own is Nubo's to say.
        Elemento e = v.e;
        if (attivita(e.stato) != todo) e.stato = todo ? 1 : 2;
        icalcomponent* k = componentedi(e, uid, collegato, oggi, adesso);
        if (!(e.stato == v.e.stato)) {
            for (icalproperty* p = icalcomponent_get_first_property(k, ICAL_X_PROPERTY); p;
                 p = icalcomponent_get_next_property(k, ICAL_X_PROPERTY))
                if (std::string(icalproperty_get_x_name(p)) == "X-NUBO-STATE")
                    icalproperty_set_x(p, std::to_string(v.e.stato).c_str());
        }
        icalcomponent_add_property(k, proprietaoccorrenza(ICAL_RECURRENCEID_PROPERTY, v.giorno, base, s.scarto));
        altri.push_back(k);
    }
}

std::string componentiitem(const Elemento& e, const Serie& s, const std::string& uid, const std::string& collegato,
                           int oggi, std::int64_t adesso) {
    icalcomponent* c = componentedi(e, uid, collegato, oggi, adesso);
    std::vector<icalcomponent*> altri;
    aggiungiserie(c, s, uid, collegato, oggi, adesso, altri);
    altri.insert(altri.begin(), c);
    std::string t;
    for (icalcomponent* k : altri) {
        char* x = icalcomponent_as_ical_string_r(k);
        if (x) t += x;
        std::free(x);
        icalcomponent_free(k);
    }
    return t;
}

}  // namespace nubo
