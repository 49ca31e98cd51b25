// Any bytes as another program's kept version of a resource and an item changed here (and, for a
// series, maybe its first occurrence concluded): writing the item in must not crash, must give a text libical reads,
// must keep every property, alarm, time zone and component the item does not own as it came, must send no X-LIC-ERROR,
// and must read back as the item.
//
// The bytes: a 20-byte head (which fields the item takes from the bytes rather than from what the
// version gives, the days, state, icon, row and link, the zone of the run), seven texts each after
// a byte of its length (the five lines, the phone line, the UID linked to), then the version.
#include <libical/ical.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "exchange/patch.h"
#include "exchange/text.h"
#include "schedule/items.h"
#include "tests/fake_platform/fake.h"

namespace {

constexpr int oggi = 3267;  // 13 December 2026
constexpr std::int64_t adesso = 1797163200;
constexpr int larghezzariga = 55;

// The bytes in order; past their end, zeros.
struct Lettore {
    const uint8_t* dati;
    size_t quanti, i = 0;
    uint8_t byte() { return i < quanti ? dati[i++] : 0; }
    int32_t intero() {
        uint32_t v = 0;
        for (int k = 0; k < 4; k++) v = v << 8 | byte();
        return static_cast<int32_t>(v);
    }
    std::string testo() {
        const size_t n = byte();
        std::string s;
        while (s.size() < n && i < quanti) s.push_back(static_cast<char>(dati[i++]));
        return s;
    }
    std::string resto() {
        const std::string s(reinterpret_cast<const char*>(dati) + std::min(i, quanti), quanti - std::min(i, quanti));
        i = quanti;
        return s;
    }
};

struct Liberacomponente {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Componente = std::unique_ptr<icalcomponent, Liberacomponente>;

bool elemento(icalcomponent* c) {
    const icalcomponent_kind k = icalcomponent_isa(c);
    return k == ICAL_VEVENT_COMPONENT || k == ICAL_VTODO_COMPONENT;
}

// The component a resource stands for, chosen as Nubo chooses it: the event or to-do that is not
// a changed occurrence, else the first.
icalcomponent* principale(icalcomponent* radice) {
    if (!radice) return nullptr;
    if (elemento(radice)) return radice;
    icalcomponent* primo = nullptr;
    for (icalcomponent* c = icalcomponent_get_first_component(radice, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(radice, ICAL_ANY_COMPONENT)) {
        if (!elemento(c)) continue;
        if (!icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) return c;
        if (!primo) primo = c;
    }
    return primo;
}

// The properties whose values are the item's: rewritten when it changes.
bool diitem(icalproperty* p) {
    switch (icalproperty_isa(p)) {
        case ICAL_SUMMARY_PROPERTY:
        case ICAL_DESCRIPTION_PROPERTY:
        case ICAL_CONTACT_PROPERTY:
        case ICAL_DTSTART_PROPERTY:
        case ICAL_DTEND_PROPERTY:
        case ICAL_DUE_PROPERTY:
        case ICAL_DURATION_PROPERTY:
        case ICAL_STATUS_PROPERTY:
        case ICAL_COMPLETED_PROPERTY:
        case ICAL_PERCENTCOMPLETE_PROPERTY:
        case ICAL_RELATEDTO_PROPERTY:
        case ICAL_DTSTAMP_PROPERTY:
        case ICAL_LASTMODIFIED_PROPERTY:
        case ICAL_SEQUENCE_PROPERTY:
        case ICAL_XLICERROR_PROPERTY: return true;
        case ICAL_X_PROPERTY: {
            const char* n = icalproperty_get_x_name(p);
            return n && std::string(n).rfind("X-NUBO-", 0) == 0;
        }
        default: return false;
    }
}

std::string comestringa(icalproperty* p) {
    char* t = icalproperty_as_ical_string_r(p);
    std::string s = t ? t : "";
    std::free(t);
    return s;
}

std::string comestringa(icalcomponent* c) {
    char* t = icalcomponent_as_ical_string_r(c);
    std::string s = t ? t : "";
    std::free(t);
    return s;
}

// libical's notes of what it could not read, which Nubo takes away only where it looks for them:
// gone from both sides before the components are compared.
void senzanote(icalcomponent* c) {
    while (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
    for (icalcomponent* k = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); k;
         k = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
        senzanote(k);
}

// A component as libical writes it: nothing for one whose name libical does not know (X-FOO, or
// an unregistered name), which any text written through libical loses.
void aggiungicomponente(std::vector<std::string>& v, const char* dove, icalcomponent* k) {
    const std::string t = comestringa(k);
    if (!t.empty()) v.push_back(dove + t);
}

// What of a resource the item does not own: the main component's other properties and its
// sub-components; the other components and the properties of the calendar around it.
std::vector<std::string> estranei(icalcomponent* radice, icalcomponent* c) {
    std::vector<std::string> v;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_ANY_PROPERTY))
        if (!diitem(p)) v.push_back("main: " + comestringa(p));
    for (icalcomponent* k = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); k;
         k = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
        aggiungicomponente(v, "inside: ", k);
    if (radice != c) {
        for (icalproperty* p = icalcomponent_get_first_property(radice, ICAL_ANY_PROPERTY); p;
             p = icalcomponent_get_next_property(radice, ICAL_ANY_PROPERTY))
            if (icalproperty_isa(p) != ICAL_XLICERROR_PROPERTY) v.push_back("around: " + comestringa(p));
        for (icalcomponent* k = icalcomponent_get_first_component(radice, ICAL_ANY_COMPONENT); k;
             k = icalcomponent_get_next_component(radice, ICAL_ANY_COMPONENT))
            if (k != c) aggiungicomponente(v, "beside: ", k);
    }
    std::sort(v.begin(), v.end());
    return v;
}

// A line Nubo's read-back promises to give exactly.
bool rigasemplice(const std::string& r) { return r.size() <= larghezzariga && nubo::stampabile(r); }

// Whether a text has a line of libical's error notes: by the line's name, since another program's
// X-LIC-ERRORS or x-lic-error-count is its own property and goes back as it came.
bool haerrori(const std::string& t) {
    for (size_t p = 0; p < t.size();) {
        size_t q = t.find('\n', p);
        q = q == std::string::npos ? t.size() : q + 1;
        const size_t n = t.find_first_of(";:\r\n", p);
        std::string nome = t.substr(p, std::min(n, q) - p);
        for (char& c : nome) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        if (nome == "X-LIC-ERROR") return true;
        p = q;
    }
    return false;
}

// The head and the texts.
struct Testata {
    uint8_t campi = 0, altri = 0, stato = 0, icona = 0;
    int32_t p = 0, q = 0, riga = 0, link = 0;
    std::string testi[7];
};

Testata testatadi(Lettore& b) {
    Testata t;
    t.campi = b.byte();
    t.altri = b.byte();
    t.p = b.intero();
    t.q = b.intero();
    t.stato = b.byte();
    t.icona = b.byte();
    t.riga = b.intero();
    t.link = b.intero();
    for (std::string& s : t.testi) s = b.testo();
    return t;
}

// The item: each field from the bytes where the head says so, else as the version gives it.
nubo::Elemento elementodi(const Testata& t, const nubo::Lettura& letta, std::string& collegato) {
    nubo::Elemento e;
    if (letta.letto) {
        e = letta.e;
    } else {
        e.giornoinizio = oggi;
        e.giornofine = oggi + 1;
        e.verticale = 120;
        e.righe[0] = "item";
    }
    for (int k = 0; k < 5; k++)
        if (t.campi & (1 << k)) e.righe[k] = t.testi[k];
    if (t.campi & 0x20) e.telefono = t.testi[5];
    const int scelta = t.campi >> 6;
    collegato = scelta == 0 ? letta.collegato : scelta == 1 ? "" : scelta == 2 ? "linked-1@other" : t.testi[6];

    switch (t.altri & 3) {
        case 0: break;
        case 1:  // moved or stretched by a few days
            e.giornoinizio += static_cast<int8_t>(t.p);
            e.giornofine += static_cast<int8_t>(t.q);
            e.giornofine = std::max(e.giornofine, e.giornoinizio);
            break;
        case 2:  // anywhere from the 17th to the 25th century, up to ten years long
            e.giornoinizio = oggi - 150000 + static_cast<int>(static_cast<uint32_t>(t.p) % 300000);
            e.giornofine = e.giornoinizio + static_cast<int>(static_cast<uint32_t>(t.q) % 3650);
            break;
        default:  // any values at all
            e.giornoinizio = t.p;
            e.giornofine = t.q;
            break;
    }
    static const unsigned char stati[] = {1, 2, 3, 6, 7, 8, 9};
    if (t.altri & 4) e.stato = t.stato < 0xF0 ? stati[t.stato % 7] : t.stato;
    if (t.altri & 8) e.tag = t.icona < 0xF0 ? t.icona % 11 : t.icona;
    if (t.altri & 0x10) e.verticale = t.riga;
    if (t.altri & 0x20) e.link = t.link;
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Lettore b{data, size};
    const Testata t = testatadi(b);
    const std::string versione = b.resto();
    // The user's zone decides on which day a time falls.
    static const int zone[] = {0, 3600, -36000, 50400};
    fake::setutcoffset(zone[t.altri >> 6]);

    const nubo::Lettura letta = nubo::leggiversione(versione, nullptr, oggi);
    std::string collegato;
    const nubo::Elemento e = elementodi(t, letta, collegato);

    // A series as it came, or with its first occurrence concluded here.
    nubo::Serie serie = letta.serie;
    const bool conclusa = !serie.vuota() && (t.riga & 0x40000000);
    if (conclusa) {
        nubo::Elemento fatta = letta.e;
        fatta.stato = 6;
        std::erase_if(serie.varianti, [&](const nubo::Variante& v) { return v.giorno == fatta.giornoinizio; });
        serie.varianti.insert(serie.varianti.begin(), {fatta.giornoinizio, false, fatta});
        std::sort(serie.varianti.begin(), serie.varianti.end(),
                  [](const nubo::Variante& a, const nubo::Variante& b) { return a.giorno < b.giorno; });
    }
    const nubo::Rattoppo r = nubo::rattoppa(versione, e, serie, collegato, oggi, adesso);
    if (r.testo.empty()) {
        // Nothing to send always says why, for the sync to tell the user.
        if (r.perche.empty()) std::abort();
        return 0;
    }
    if (haerrori(r.testo)) std::abort();

    const Componente dopo(icalparser_parse_string(r.testo.c_str()));
    icalcomponent* c = principale(dopo.get());
    if (!c) std::abort();

    // Where libical's own writing of the version does not read back as the version did (a damaged
    // text), nothing written through it can keep it: the checks below are asked of the others.
    const Componente prima(icalparser_parse_string(versione.c_str()));
    bool stabile = false;
    if (prima) {
        char* t = icalcomponent_as_ical_string_r(prima.get());
        const std::string tondo = t ? t : "";
        std::free(t);
        const Componente riletto(icalparser_parse_string(tondo.c_str()));
        icalcomponent* a = principale(prima.get());
        icalcomponent* b = principale(riletto.get());
        const nubo::Lettura l = nubo::leggiversione(tondo, &e, oggi), l0 = nubo::leggiversione(versione, &e, oggi);
        stabile =
            a && b && l.letto == l0.letto && l.e == l0.e && estranei(prima.get(), a) == estranei(riletto.get(), b);
    }
    if (icalcomponent* cp = stabile ? principale(prima.get()) : nullptr) {
        senzanote(prima.get());
        senzanote(dopo.get());
        auto a = estranei(prima.get(), cp), b = estranei(dopo.get(), c);
        // An occurrence concluded here is written as an override of the series: those are the
        // series', not another program's alone.
        const auto cambiata = [](const std::string& x) {
            return x.rfind("beside: ", 0) == 0 && x.find("RECURRENCE-ID") != std::string::npos;
        };
        if (conclusa) {
            std::erase_if(a, cambiata);
            std::erase_if(b, cambiata);
        }
        if (a != b) {
            for (const auto& x : a)
                if (std::find(b.begin(), b.end(), x) == b.end()) std::fprintf(stderr, "lost: %s\n", x.c_str());
            for (const auto& x : b)
                if (std::find(a.begin(), a.end(), x) == a.end()) std::fprintf(stderr, "added: %s\n", x.c_str());
            std::fprintf(stderr, "--- kept:\n%s\n--- sent:\n%s\n", versione.c_str(), r.testo.c_str());
            std::abort();
        }
    }

    if (stabile && std::all_of(std::begin(e.righe), std::end(e.righe), rigasemplice)) {
        const nubo::Lettura l = nubo::leggiversione(r.testo, &e, oggi);
        if (!l.letto || !std::equal(std::begin(l.e.righe), std::end(l.e.righe), std::begin(e.righe)) ||
            l.e.telefono != e.telefono || l.e.giornoinizio != e.giornoinizio || l.e.giornofine != e.giornofine) {
            std::fprintf(stderr, "read back differs\n--- sent:\n%s\n--- item: %d..%d [%s|%s|%s|%s|%s] phone [%s]\n",
                         r.testo.c_str(), e.giornoinizio, e.giornofine, e.righe[0].c_str(), e.righe[1].c_str(),
                         e.righe[2].c_str(), e.righe[3].c_str(), e.righe[4].c_str(), e.telefono.c_str());
            std::fprintf(stderr, "--- read: %s %d..%d [%s|%s|%s|%s|%s] phone [%s]\n", l.perche.c_str(),
                         l.e.giornoinizio, l.e.giornofine, l.e.righe[0].c_str(), l.e.righe[1].c_str(),
                         l.e.righe[2].c_str(), l.e.righe[3].c_str(), l.e.righe[4].c_str(), l.e.telefono.c_str());
            std::abort();
        }
    }
    return 0;
}
