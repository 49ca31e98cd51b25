/*
 * Writes a series edited on the board back into a shared calendar, changing only what differs from
 * the series as it was read. riscriviserie compares `s` with `prima`: it replaces the RRULE and
 * EXDATEs of main component `c` only when they changed, decides whether the changed occurrences
 * follow a whole-series move, takes out the occurrence components the series no longer keeps, and
 * patches or creates the rest through rattoppacomponente. cambiatedi finds those occurrence
 * components by UID. stessaserie compares two series variant by variant in the terms
 * stessavariante uses.
 */
#include "exchange/seriespatch.h"

#include <libical/ical.h>

#include <map>
#include <memory>

#include "exchange/movedays.h"
#include "exchange/patchcomponent.h"
#include "exchange/seriesics.h"
#include "schedule/days.h"

namespace nubo {

namespace {

std::string testo(const char* s) { return s ? s : ""; }

// Only events and to-dos count as changed occurrences, so any other component that shares the UID
// is passed over.
bool elemento(icalcomponent* c) {
    const icalcomponent_kind k = icalcomponent_isa(c);
    return k == ICAL_VEVENT_COMPONENT || k == ICAL_VTODO_COMPONENT;
}

// Returns the first variant on `giorno`, found by a linear scan, or null when the series neither
// changes nor removes that day.
const Variante* variantedi(const Serie& s, int giorno) {
    for (const Variante& v : s.varianti)
        if (v.giorno == giorno) return &v;
    return nullptr;
}

// Removed variants match on their day alone. Changed ones must agree on every field of Elemento
// except the link, which is copied from `b` before comparing.
bool stessavariante(const Variante& a, const Variante& b) {
    if (a.giorno != b.giorno || a.tolta != b.tolta) return false;
    if (a.tolta) return true;
    Elemento x = a.e;
    x.link = b.e.link;
    return x == b.e;
}

// Removed days are kept in the series' own order, so two lists compare equal only when their
// variants are listed in the same order.
std::vector<int> tolte(const Serie& s) {
    std::vector<int> v;
    for (const Variante& x : s.varianti)
        if (x.tolta) v.push_back(x.giorno);
    return v;
}

// The occurrence on day `giorno` as the series' own component gives it.
Elemento comeserie(const Elemento& e, int giorno) {
    Elemento o = e;
    o.giornoinizio = giorno;
    // The span keeps its length: an item from day 5 to day 7 gives, for day 20, an occurrence from
    // day 20 to day 22.
    o.giornofine = tenuto(static_cast<int64_t>(giorno) + e.giornofine - e.giornoinizio);
    return o;
}

// A changed occurrence made of the series' own component: its dates moved to the occurrence's day,
// with none of what makes it a series.
icalcomponent* nuovacambiata(icalcomponent* c, const Elemento& e, int giorno, const icaltimetype& base, int scarto) {
    // The clone starts with every property of `c`. The series properties and SEQUENCE are
    // stripped, and the RECURRENCE-ID is added only after spostagiorni has moved the dates from
    // `e`'s days to the occurrence's.
    icalcomponent* k = icalcomponent_new_clone(c);
    for (icalproperty_kind p : {ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY, ICAL_EXRULE_PROPERTY,
                                ICAL_RECURRENCEID_PROPERTY, ICAL_SEQUENCE_PROPERTY})
        toglitutte(k, p);
    spostagiorni(k, e, comeserie(e, giorno));
    icalcomponent_add_property(k, proprietaoccorrenza(ICAL_RECURRENCEID_PROPERTY, giorno, base, scarto));
    return k;
}

}  // namespace

std::vector<icalcomponent*> cambiatedi(icalcomponent* radice, icalcomponent* c) {
    std::vector<icalcomponent*> v;
    // Without a calendar, or when `c` is the whole text, there is nothing around it that could
    // hold other components.
    if (!radice || radice == c) return v;
    const std::string uid = testo(icalcomponent_get_uid(c));
    // Only direct children of `radice` are scanned. A missing UID reads as empty and matches other
    // components that also have none.
    for (icalcomponent* k = icalcomponent_get_first_component(radice, ICAL_ANY_COMPONENT); k;
         k = icalcomponent_get_next_component(radice, ICAL_ANY_COMPONENT))
        if (k != c && elemento(k) && icalcomponent_get_first_property(k, ICAL_RECURRENCEID_PROPERTY) &&
            testo(icalcomponent_get_uid(k)) == uid)
            v.push_back(k);
    return v;
}

bool stessaserie(const Serie& a, const Serie& b) {
    // Variants are compared pairwise by position, so both lists must be in the same order, by day
    // as serieda leaves them.
    if (a.regola != b.regola || a.scarto != b.scarto || a.varianti.size() != b.varianti.size()) return false;
    for (size_t k = 0; k < a.varianti.size(); k++)
        if (!stessavariante(a.varianti[k], b.varianti[k])) return false;
    return true;
}

bool riscriviserie(icalcomponent* radice, icalcomponent* c, const Serie& prima, const Serie& s, const Elemento& e,
                   int spostamento, const std::string& collegato, const Noto& noto, int oggi, std::int64_t adesso,
                   bool& cambiata, std::string& perche) {
    // Reset first. The occurrence components are gathered before anything in the calendar is added
    // or removed.
    cambiata = false;
    const std::string uid = testo(icalcomponent_get_uid(c));
    const std::vector<icalcomponent*> vecchie = cambiatedi(radice, c);
    // An empty series writes nothing: the component's rule, removed days and occurrence components
    // stay as they were.
    if (s.vuota()) return true;
    // DUE stands in for a missing DTSTART, as in aggiungiserie, so that basedi has a start for the
    // rule to count from.
    if (!icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY)) {
        icalproperty* d = icalcomponent_get_first_property(c, ICAL_DUE_PROPERTY);
        if (d) icalcomponent_add_property(c, icalproperty_new_dtstart(icalproperty_get_due(d)));
    }
    const icaltimetype base = basedi(c);
    if (icaltime_is_null_time(base)) {
        perche = "its series has no start to count from";
        return false;
    }
    if (s.regola != prima.regola || s.scarto != prima.scarto) {
        toglitutte(c, ICAL_RRULE_PROPERTY);
        icalcomponent_add_property(c, proprietaregola(s.regola, base, s.scarto));
        cambiata = true;
    }
    // A new scarto moves every board day against the component's days, so the EXDATEs are written
    // again even when the removed board days are unchanged.
    if (tolte(s) != tolte(prima) || s.scarto != prima.scarto) {
        toglitutte(c, ICAL_EXDATE_PROPERTY);
        for (int g : tolte(s))
            icalcomponent_add_property(c, proprietaoccorrenza(ICAL_EXDATE_PROPERTY, g, base, s.scarto));
        cambiata = true;
    }
    // A series moved whole has its changed occurrences moved along; one whose first day alone moved
    // (an edit of the item's days) keeps them where they were.
    int conservate = 0, spostate = 0;
    // Example: `prima` has variants on days 10 and 20, `s` has them on 13 and 23, and spostamento
    // is 3. Then conservate is 0 and spostate is 2, so the move stands. A tie, including a series
    // with no variants at all, sets spostamento to 0.
    for (const Variante& v : prima.varianti) {
        conservate += variantedi(s, v.giorno) != nullptr;
        spostate += variantedi(s, tenuto(static_cast<int64_t>(v.giorno) + spostamento)) != nullptr;
    }
    if (spostate <= conservate) spostamento = 0;
    // The changed occurrences there are, by the day they name.
    std::map<int, icalcomponent*> presenti;
    for (icalcomponent* k : vecchie) {
        const icaltimetype id = icalcomponent_get_recurrenceid(k);
        // Keys are board days as `prima` counted them, shifted by the move, so they line up with
        // the days of `s`.
        presenti[tenuto(static_cast<int64_t>(giornodioccorrenza(id, base, prima.scarto)) + spostamento)] = k;
    }
    for (auto q = presenti.begin(); q != presenti.end();) {
        const Variante* v = variantedi(s, q->first);
        if ((v && !v->tolta) || !variantedi(prima, q->first - spostamento)) {
            // Still changed here; or one Nubo could not read, which stays as it came.
            ++q;
            continue;
        }
        // One read when the version was: the series no longer changes it (or removes it).
        icalcomponent_remove_component(radice, q->second);
        icalcomponent_free(q->second);
        q = presenti.erase(q);
        cambiata = true;
    }
    for (const Variante& v : s.varianti) {
        if (v.tolta) continue;
        const Variante* p = variantedi(prima, v.giorno - spostamento);
        // A variant that did not move, is unchanged and still has its component is left untouched.
        if (spostamento == 0 && p && stessavariante(*p, v) && presenti.count(v.giorno)) continue;
        icalcomponent* k = nullptr;
        const auto q = presenti.find(v.giorno);
        if (q != presenti.end()) {
            k = q->second;
            // After a move, a reused component's RECURRENCE-ID still names its old day, so it is
            // replaced with the new one.
            if (spostamento != 0) {
                toglitutte(k, ICAL_RECURRENCEID_PROPERTY);
                icalcomponent_add_property(k,
                                           proprietaoccorrenza(ICAL_RECURRENCEID_PROPERTY, v.giorno, base, s.scarto));
            }
        } else {
            k = nuovacambiata(c, e, v.giorno, base, s.scarto);
            icalcomponent_add_component(radice, k);
        }
        bool revisione = false;
        // On failure the function returns at once with `perche`. Components already removed, added
        // or patched in `radice` stay that way.
        if (!rattoppacomponente(k, v.e, uid, collegato, noto, oggi, adesso, revisione, perche)) return false;
        timbra(k, adesso, revisione);
        cambiata = true;
    }
    return true;
}

}  // namespace nubo
