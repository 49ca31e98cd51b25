#include "exchange/patch.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "exchange/calendar.h"
#include "exchange/component.h"
#include "exchange/dates.h"
#include "exchange/mapping.h"
#include "exchange/movedays.h"
#include "exchange/patchcomponent.h"
#include "exchange/seriesics.h"
#include "exchange/seriespatch.h"
#include "exchange/splice.h"
#include "exchange/text.h"
#include "exchange/zones.h"
#include "schedule/days.h"

namespace nubo {

namespace {

std::string testo(const char* s) { return s ? s : ""; }

bool elemento(icalcomponent* c) {
    const icalcomponent_kind k = icalcomponent_isa(c);
    return k == ICAL_VEVENT_COMPONENT || k == ICAL_VTODO_COMPONENT;
}

bool diserie(icalcomponent* radice) {
    const auto ripete = [](icalcomponent* c) {
        for (icalproperty_kind k : {ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_RECURRENCEID_PROPERTY})
            if (icalcomponent_get_first_property(c, k)) return true;
        return false;
    };
    if (elemento(radice)) return ripete(radice);
    for (icalcomponent* c = icalcomponent_get_first_component(radice, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(radice, ICAL_ANY_COMPONENT))
        if (elemento(c) && ripete(c)) return true;
    return false;
}

std::string testodi(icalcomponent* c) {
    char* t = icalcomponent_as_ical_string_r(c);
    std::string s = t ? t : "";
    std::free(t);
    return s;
}

// libical's notes on what it could not read, at every depth: its own, never sent on.
void toglierrori(icalcomponent* c) {
    toglitutte(c, ICAL_XLICERROR_PROPERTY);
    for (icalcomponent* k = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); k;
         k = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
        toglierrori(k);
}

const icalproperty_kind proprie[] = {ICAL_SUMMARY_PROPERTY,         ICAL_DESCRIPTION_PROPERTY, ICAL_CONTACT_PROPERTY,
                                     ICAL_DTSTART_PROPERTY,         ICAL_DTEND_PROPERTY,       ICAL_DUE_PROPERTY,
                                     ICAL_DURATION_PROPERTY,        ICAL_STATUS_PROPERTY,      ICAL_COMPLETED_PROPERTY,
                                     ICAL_PERCENTCOMPLETE_PROPERTY, ICAL_RELATEDTO_PROPERTY,   ICAL_DTSTAMP_PROPERTY,
                                     ICAL_LASTMODIFIED_PROPERTY,    ICAL_SEQUENCE_PROPERTY};

// The lines of the properties of kind `k` (of Nubo's own, for ICAL_X_PROPERTY), as libical writes them.
std::string righedi(icalcomponent* c, icalproperty_kind k) {
    std::string t;
    for (icalproperty* p = c ? icalcomponent_get_first_property(c, k) : nullptr; p;
         p = icalcomponent_get_next_property(c, k)) {
        if (k == ICAL_X_PROPERTY && !xnubo(p)) continue;
        char* r = icalproperty_as_ical_string_r(p);
        t += r ? r : "";
        std::free(r);
    }
    return t;
}

// What Nubo changed from `prima` to `dopo`: the properties it owns whose lines differ.
std::vector<Cambio> cambiati(icalcomponent* prima, icalcomponent* dopo) {
    std::vector<Cambio> v;
    for (icalproperty_kind k : proprie) {
        std::string nuove = righedi(dopo, k);
        if (nuove != righedi(prima, k)) v.push_back(Cambio{icalproperty_kind_to_string(k), std::move(nuove)});
    }
    std::string nuove = righedi(dopo, ICAL_X_PROPERTY);
    if (nuove != righedi(prima, ICAL_X_PROPERTY)) v.push_back(Cambio{"X-NUBO-", std::move(nuove)});
    return v;
}

// The text read again holds the component patched: a text that libical reads otherwise than the
// lines say (a damaged one) is not patched line by line.
bool stessocomponente(const std::string& testo, icalcomponent* c) {
    Componente r(icalparser_parse_string(testo.c_str()));
    icalcomponent* k = principale(r.get());
    if (!k) return false;
    toglierrori(k);
    // Its properties and sub-components in any order: the lines put in may stand elsewhere.
    const auto parti = [](icalcomponent* x) {
        std::vector<std::string> v;
        for (icalproperty* p = icalcomponent_get_first_property(x, ICAL_ANY_PROPERTY); p;
             p = icalcomponent_get_next_property(x, ICAL_ANY_PROPERTY)) {
            char* t = icalproperty_as_ical_string_r(p);
            v.emplace_back(t ? t : "");
            std::free(t);
        }
        for (icalcomponent* s = icalcomponent_get_first_component(x, ICAL_ANY_COMPONENT); s;
             s = icalcomponent_get_next_component(x, ICAL_ANY_COMPONENT))
            v.push_back(testodi(s));
        std::sort(v.begin(), v.end());
        return v;
    };
    return parti(k) == parti(c);
}

// The text read again gives the item's own fields, and its series.
bool rilegge(const std::string& testo, const Elemento& e, const Serie& s, int oggi) {
    const Lettura l = leggiversione(testo, &e, oggi, &s);
    const auto stessirighe = [](const Elemento& a, const Elemento& b) {
        return std::equal(std::begin(a.righe), std::end(a.righe), std::begin(b.righe));
    };
    return l.letto && stessirighe(l.e, e) && l.e.giornoinizio == e.giornoinizio && l.e.giornofine == e.giornofine &&
           l.e.telefono == e.telefono && l.e.stato == e.stato && stessaserie(l.serie, s);
}

}  // namespace

Lettura leggiversione(const std::string& versione, const Elemento* attuale, int oggi, const Serie* serieattuale) {
    Lettura r;
    Componente radice(icalparser_parse_string(versione.c_str()));
    const Fusilimitati fusi(radice.get());
    r.avvisi = fusi.avvisi;
    icalcomponent* c = principale(radice.get());
    if (!c) {
        r.perche = "a resource holds no event or to-do";
        return r;
    }
    r.uid = testo(icalcomponent_get_uid(c));
    long passi = 10000;
    Letto l = leggicomponente(c, attuale, cambiatedi(radice.get(), c), oggi, passi, serieattuale);
    if (!l.scartato.empty() || !l.guasto.empty() || l.occorrenze.empty()) {
        r.perche = "a resource was left out: " + (l.guasto.empty() ? l.scartato : l.guasto);
        return r;
    }
    r.e = l.occorrenze.front();
    r.serie = std::move(l.serie);
    r.collegato = l.collegato;
    r.conriga = l.conriga;
    r.letto = true;
    return r;
}

Rattoppo rattoppa(const std::string& versione, const Elemento& e, const Serie& s, const std::string& collegato,
                  int oggi, std::int64_t adesso, const Noto& noto) {
    Rattoppo r;
    Componente radice(icalparser_parse_string(versione.c_str()));
    Fusilimitati fusi(radice.get());
    icalcomponent* c = principale(radice.get());
    if (!c) {
        r.perche = "the version kept of it cannot be read";
        return r;
    }
    Serie prima;
    int spostamento = 0;
    if (diserie(radice.get())) {
        long passi = 10000;
        const Letto l = leggicomponente(c, &e, cambiatedi(radice.get(), c), oggi, passi, &s);
        if (l.serie.vuota()) {
            r.perche = "it belongs to a repeating series that Nubo cannot hold as one";
            r.serie = true;
            return r;
        }
        prima = l.serie;
        if (!l.occorrenze.empty())
            spostamento = tenuto(static_cast<int64_t>(e.giornoinizio) - l.occorrenze.front().giornoinizio);
        // An item made of one occurrence of it before Nubo held series stands for that occurrence
        // alone: the series stays as the other program keeps it.
        if (s.vuota()) {
            r.perche = "it is one occurrence of a repeating series, which stays as it is there";
            r.serie = true;
            return r;
        }
    }
    const std::string uid = testo(icalcomponent_get_uid(c));
    bool revisione = false, diversa = false;
    const Noto tutti = [](const std::string&) { return true; };
    const Noto& n = noto ? noto : tutti;
    if (!rattoppacomponente(c, e, uid, collegato, n, oggi, adesso, revisione, r.perche) ||
        !riscriviserie(radice.get(), c, prima, s, e, spostamento, collegato, n, oggi, adesso, diversa, r.perche))
        return r;
    timbra(c, adesso, revisione || (diversa && (s.regola != prima.regola || s.scarto != prima.scarto)));
    // The changed properties go into the text as the other program wrote it; only when that cannot
    // be done (or a series changed beyond its main component) is the whole resource written anew.
    Componente vecchia(icalparser_parse_string(versione.c_str()));
    toglierrori(c);
    if (diversa || !innesta(versione, cambiati(principale(vecchia.get()), c), r.testo) ||
        !rilegge(r.testo, e, s, oggi) || !stessocomponente(r.testo, c)) {
        fusi.rimetti();  // the zones go back as they came
        toglierrori(radice.get());
        r.testo = testodi(radice.get());
    }
    if (r.testo.empty() || !rilegge(r.testo, e, s, oggi)) {
        r.testo.clear();
        r.perche = "the version kept of it cannot be written";
    }
    return r;
}

std::string nuovaversione(const Elemento& e, const Serie& s, const std::string& uid, const std::string& collegato,
                          int oggi, std::int64_t adesso) {
    return iniziocalendario() + componentiitem(e, s, uid, collegato, oggi, adesso) + finecalendario();
}

}  // namespace nubo
