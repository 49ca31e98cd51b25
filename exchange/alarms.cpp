#include "exchange/alarms.h"

#include <libical/ical.h>

#include "exchange/component.h"
#include "exchange/dates.h"
#include "exchange/zones.h"
#include "platform/platform.h"
#include "schedule/days.h"

namespace nubo {

namespace {

bool aperto(unsigned char stato) { return stato >= 1 && stato <= 3; }

// A time of the resource as a moment: a date at local midnight, a floating time at that local time.
bool momento(icaltimetype t, int64_t& m) {
    if (icaltime_is_null_time(t) || !datavalida(t)) return false;
    if (t.is_date || !t.zone)
        m = plat::localmoment(t.year, t.month, t.day, t.is_date ? 0 : t.hour, t.is_date ? 0 : t.minute,
                              t.is_date ? 0 : t.second);
    else
        m = static_cast<int64_t>(icaltime_as_timet_with_zone(t, t.zone));
    return true;
}

// The time `t` moved by whole days where it lives: the same time of day, `giorni` later.
icaltimetype spostata(icaltimetype t, int giorni) {
    if (giorni != 0) icaltime_adjust(&t, giorni, 0, 0, 0);
    return t;
}

struct Scatto {
    bool fisso = false;     // at a moment of its own
    int64_t istante = 0;    // that moment
    bool allafine = false;  // relative to the end (RELATED=END)
    int64_t distanza = 0;   // seconds from the start or end, negative before
};

bool scattodi(icalcomponent* allarme, Scatto& s) {
    icalproperty* p = icalcomponent_get_first_property(allarme, ICAL_TRIGGER_PROPERTY);
    if (!p) return false;
    const icaltriggertype t = icalproperty_get_trigger(p);
    if (!icaltime_is_null_time(t.time)) {
        s.fisso = true;
        return momento(t.time, s.istante);
    }
    if (icaldurationtype_is_bad_duration(t.duration)) return false;
    s.distanza = icaldurationtype_as_int(t.duration);
    icalparameter* r = icalproperty_get_first_parameter(p, ICAL_RELATED_PARAMETER);
    s.allafine = r && icalparameter_get_related(r) == ICAL_RELATED_END;
    return true;
}

}  // namespace

std::vector<Allarme> allarmidi(const std::string& versione, const Elemento& e, const Serie& s, int64_t dal,
                               int64_t al) {
    std::vector<Allarme> r;
    if (versione.empty() || al <= dal) return r;
    Componente radice(icalparser_parse_string(versione.c_str()));
    const Fusilimitati fusi(radice.get());
    icalcomponent* c = principale(radice.get());
    if (!c) return r;
    const bool todo = icalcomponent_isa(c) == ICAL_VTODO_COMPONENT;
    icaltimetype inizio = icalcomponent_get_dtstart(c);
    icaltimetype fine = todo ? icalcomponent_get_due(c) : icalcomponent_get_dtend(c);
    if (icaltime_is_null_time(inizio)) inizio = fine;
    if (icaltime_is_null_time(fine)) fine = inizio;
    if (icaltime_is_null_time(inizio) || !datavalida(inizio) || !datavalida(fine)) return r;
    // The resource's first day as Nubo placed it: each occurrence lies that many days from it.
    const int primo = giornodi(inizio);
    std::vector<Occorrenza> occorrenze;
    if (s.vuota()) {
        occorrenze.push_back({nonripete, e, false});
    } else {
        int a, m, g;
        plat::localdate(dal, a, m, g);
        const int dalgiorno = numerodadata(a, m, g);
        plat::localdate(al, a, m, g);
        // An alarm may go off days before its occurrence, or after it.
        occorrenze = occorrenzedi(s, e, dalgiorno - 8, numerodadata(a, m, g) + 8, 200);
    }
    for (icalcomponent* a = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT)) {
        Scatto sc;
        if (!scattodi(a, sc)) continue;
        // A fixed moment is one alarm, whatever the series.
        if (sc.fisso) {
            if (aperto(e.stato) && sc.istante > dal && sc.istante <= al) r.push_back({sc.istante, e.giornoinizio});
            continue;
        }
        for (const Occorrenza& o : occorrenze) {
            int64_t base;
            if (!aperto(o.e.stato) || !momento(spostata(sc.allafine ? fine : inizio, o.e.giornoinizio - primo), base))
                continue;
            const int64_t quando = base + sc.distanza;
            if (quando > dal && quando <= al) r.push_back({quando, o.e.giornoinizio});
        }
    }
    return r;
}

}  // namespace nubo
