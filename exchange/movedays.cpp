#include "exchange/movedays.h"

#include "exchange/dates.h"

namespace nubo {

void toglitutte(icalcomponent* c, icalproperty_kind k) {
    while (icalproperty* p = icalcomponent_get_first_property(c, k)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
}

namespace {

icaltimetype spostata(icaltimetype t, int giorni) {
    icaltime_adjust(&t, giorni, 0, 0, 0);
    return t;
}

// `t` moved by whole days so that it falls on day `giorno` where the user lives (a start), or so
// that the last moment before it does (an end): a time in another zone may fall a day off.
icaltimetype sulgiorno(icaltimetype t, int giorno, bool fine) {
    for (int k = 0; k < 2; k++) {
        const int d = fine ? ultimogiornoprima(t) : giornodi(t);
        if (d == giorno) break;
        icaltime_adjust(&t, giorno - d, 0, 0, 0);
    }
    return t;
}

void mettidata(icalcomponent* c, icalproperty_kind k, const icaltimetype& t) {
    icalproperty* p = icalcomponent_get_first_property(c, k);
    if (!p) {
        p = icalproperty_new(k);
        icalcomponent_add_property(c, p);
    }
    icalproperty_set_value(p, t.is_date ? icalvalue_new_date(t) : icalvalue_new_datetime(t));
}

icaltimetype valoredata(icalcomponent* c, icalproperty_kind k) {
    icalproperty* p = icalcomponent_get_first_property(c, k);
    if (!p || !icalproperty_get_value(p)) return icaltime_null_time();
    icaltimetype t = icalvalue_get_datetime(icalproperty_get_value(p));
    // The zone the property names, so that a moved time stays in it.
    if (icalparameter* z = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER)) {
        if (!t.zone) {
            icalcomponent* radice = icalcomponent_get_parent(c);
            icaltimezone* zona = radice ? icalcomponent_get_timezone(radice, icalparameter_get_tzid(z)) : nullptr;
            if (zona) t.zone = zona;
        }
    }
    return t;
}

// The item's days into the dates: each moved by whole days, keeping its time, zone and value type.
}  // namespace

void spostagiorni(icalcomponent* c, const Elemento& b, const Elemento& e) {
    const int ds = e.giornoinizio - b.giornoinizio, df = e.giornofine - b.giornofine;
    const icaltimetype inizio = valoredata(c, ICAL_DTSTART_PROPERTY);
    if (icalcomponent_isa(c) == ICAL_VTODO_COMPONENT) {
        const icaltimetype scadenza = valoredata(c, ICAL_DUE_PROPERTY);
        const bool ci = !icaltime_is_null_time(inizio), cs = !icaltime_is_null_time(scadenza);
        if (cs) {
            mettidata(c, ICAL_DUE_PROPERTY, spostata(scadenza, df));
            toglitutte(c, ICAL_DURATION_PROPERTY);
        } else {
            mettidata(c, ICAL_DUE_PROPERTY, datadigiorno(entrocalendario(e.giornofine)));
        }
        const icaltimetype due = valoredata(c, ICAL_DUE_PROPERTY);
        icaltimetype nuovo = ci ? spostata(inizio, ds) : due;
        if (!ci) icaltime_adjust(&nuovo, e.giornoinizio - e.giornofine, 0, 0, 0);
        // A start on the due day is none: the to-do has its due day alone.
        if (e.giornoinizio < e.giornofine && icaltime_compare(nuovo, due) < 0)
            mettidata(c, ICAL_DTSTART_PROPERTY, nuovo);
        else
            toglitutte(c, ICAL_DTSTART_PROPERTY);
        return;
    }
    if (icaltime_is_null_time(inizio)) return;
    mettidata(c, ICAL_DTSTART_PROPERTY, sulgiorno(spostata(inizio, ds), e.giornoinizio, false));
    const icaltimetype fine = valoredata(c, ICAL_DTEND_PROPERTY);
    if (!icaltime_is_null_time(fine)) {
        mettidata(c, ICAL_DTEND_PROPERTY, sulgiorno(spostata(fine, df), e.giornofine, true));
    } else if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_DURATION_PROPERTY)) {
        const icaltimetype nuovafine = spostata(icaltime_add(inizio, icalproperty_get_duration(p)), df);
        icalproperty_set_duration(p, icaltime_subtract(nuovafine, spostata(inizio, ds)));
    } else if (df != ds) {
        icaltimetype f = spostata(inizio, df);
        if (f.is_date) icaltime_adjust(&f, 1, 0, 0, 0);
        mettidata(c, ICAL_DTEND_PROPERTY, f);
    }
}

}  // namespace nubo
