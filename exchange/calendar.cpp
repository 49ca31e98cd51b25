#include "exchange/calendar.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/state.h"
#include "exchange/component.h"
#include "exchange/identity.h"
#include "exchange/mapping.h"
#include "exchange/patch.h"
#include "exchange/recurrence.h"
#include "exchange/rows.h"
#include "exchange/seriesics.h"
#include "exchange/splice.h"
#include "exchange/zones.h"
#include "platform/platform.h"
#include "schedule/items.h"
#include "schedule/origins.h"
#include "schedule/series.h"
#include "schedule/sheetfiles.h"
#include "schedule/sheetlines.h"

namespace nubo {

namespace {

// Steps all the repeating items of one file may take between them: a hostile rule ends here.
constexpr long passimassimi = 200000;

std::string stringa(const char* s) { return s ? s : ""; }

// The first or the last line that is not blank, in capitals.
std::string rigaestrema(std::string_view t, bool prima) {
    const size_t a = prima ? t.find_first_not_of(" \t\r\n") : t.find_last_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t inizio = prima ? a : t.find_last_of("\r\n", a), fine = prima ? t.find_first_of("\r\n", a) : a + 1;
    inizio = prima ? inizio : (inizio == std::string::npos ? 0 : inizio + 1);
    if (fine == std::string::npos) fine = t.size();
    std::string riga(t.substr(inizio, std::min<size_t>(fine - inizio, 64)));
    for (char& c : riga)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    while (!riga.empty() && (riga.back() == ' ' || riga.back() == '\t')) riga.pop_back();
    return riga;
}

std::string tipo(icalcomponent_kind k) {
    if (k == ICAL_VJOURNAL_COMPONENT) return "a journal entry (VJOURNAL), which Nubo does not hold";
    if (k == ICAL_VFREEBUSY_COMPONENT) return "free/busy time (VFREEBUSY), which Nubo does not hold";
    if (k == ICAL_X_COMPONENT) return "a component of another program's own (X-), which Nubo does not hold";
    const char* nome = icalcomponent_kind_to_string(k);
    if (!nome) return "a component of a kind iCalendar does not name";
    return std::string("a ") + nome + " component, which Nubo does not hold";
}

struct Voceletta {
    Letto letto;
    std::string uid;
    const std::string* versione = nullptr;  // the version kept with the items it gives ("" too large), null none
    std::vector<int> esistenti;             // for each occurrence, the item it updates, or -1
    int aggiorna = -1;                      // the item it updates
    std::vector<int> posti;
};

}  // namespace

namespace {

// Text of one component, or of a whole calendar.
std::string testodi(icalcomponent* c) {
    char* t = icalcomponent_as_ical_string_r(c);
    std::string s = t ? t : "";
    std::free(t);
    return s;
}

// "nubo-import-" and a hash of the properties that say what and when a component is.
std::string uidfatto(icalcomponent* c) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (icalproperty_kind k : {ICAL_SUMMARY_PROPERTY, ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY, ICAL_DUE_PROPERTY,
                                ICAL_DURATION_PROPERTY, ICAL_RRULE_PROPERTY, ICAL_RECURRENCEID_PROPERTY}) {
        icalproperty* p = icalcomponent_get_first_property(c, k);
        const char* t = p ? icalproperty_as_ical_string(p) : "";
        for (const char* x = t; *x; x++) h = (h ^ static_cast<unsigned char>(*x)) * 0x100000001B3ull;
        h = (h ^ 0xFF) * 0x100000001B3ull;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "nubo-import-%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// The opening of a version kept of components of calendar `padre`: its properties and time zones.
std::string aperturadi(icalcomponent* padre) {
    Componente cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    for (icalproperty* p = icalcomponent_get_first_property(padre, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(padre, ICAL_ANY_PROPERTY))
        icalcomponent_add_property(cal.get(), icalproperty_new_clone(p));
    for (icalcomponent* z = icalcomponent_get_first_component(padre, ICAL_VTIMEZONE_COMPONENT); z;
         z = icalcomponent_get_next_component(padre, ICAL_VTIMEZONE_COMPONENT))
        icalcomponent_add_component(cal.get(), icalcomponent_new_clone(z));
    const std::string t = senzanote(testodi(cal.get()));
    return t.substr(0, t.size() - finecalendario().size());
}

// Components as a calendar of their own after `apertura`, without libical's notes on what it could
// not read, which are its own; "" when larger than a version kept may be.
std::string versionedi(const std::string& apertura, const std::vector<icalcomponent*>& componenti) {
    std::string t = apertura;
    for (icalcomponent* c : componenti) {
        if (t.size() > versionemassima) return "";
        t += senzanote(testodi(c));
    }
    t += finecalendario();
    return t.size() > versionemassima ? "" : t;
}

}  // namespace

std::string iniziocalendario() {
    Componente c(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(c.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(c.get(), icalproperty_new_prodid(("-//Nubo//Nubo build " + Build + "//EN").c_str()));
    icalcomponent_add_property(c.get(), icalproperty_new_calscale("GREGORIAN"));
    const std::string t = testodi(c.get());
    return t.substr(0, t.size() - finecalendario().size());
}

std::string finecalendario() { return "END:VCALENDAR\r\n"; }

namespace {

// An item's UID: the one of the resource it came from, else one of this folder's.
std::string uiditem(const std::string& identita, int foglio, int i) {
    const std::string& u = originedi(i).uid;
    return u.empty() ? uiddi(identita, foglio, i) : u;
}

// Appends the components of a calendar's text to `testo`: a time zone once by its name, and a series
// (kept with each of its occurrences) once, by the components already written (`scritti`).
void aggiungicomponenti(std::string& testo, const std::string& calendario, std::set<std::string>& scritti) {
    Componente radice(icalparser_parse_string(calendario.c_str()));
    if (!radice) return;
    for (icalcomponent* c = icalcomponent_get_first_component(radice.get(), ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(radice.get(), ICAL_ANY_COMPONENT)) {
        if (icalcomponent_isa(c) == ICAL_VTIMEZONE_COMPONENT) {
            const char* tzid = icalproperty_get_tzid(icalcomponent_get_first_property(c, ICAL_TZID_PROPERTY));
            if (tzid && testo.find("BEGIN:VTIMEZONE\r\nTZID:" + std::string(tzid) + "\r\n") != std::string::npos)
                continue;
        }
        // A series is kept with each of its occurrences, so its components come once; two items
        // alike in all else are two components still.
        const icalcomponent_kind k = icalcomponent_isa(c);
        const bool item = (k == ICAL_VEVENT_COMPONENT || k == ICAL_VTODO_COMPONENT) && !ripetuto(c) &&
                          !icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY);
        std::string t = testodi(c);
        if (item || scritti.insert(t).second) testo += t;
    }
}

// The components of an item that came from another program: the version it came with, the
// item's changes written in. A series goes out whole, once (`scritti` holds the components written), and
// stands for its occurrences that were not changed here but for their days. False when the item
// must also be written as Nubo's own: an occurrence changed here, or a version that cannot be read.
bool componentiesterni(std::string& testo, int i, const std::string& collegato, const Noto& noto, int oggi,
                       std::set<std::string>& scritti) {
    const Origine& o = originedi(i);
    const Elemento e = elementodi(i);
    const Rattoppo r = rattoppa(o.versione, e, seriedi(i), collegato, oggi, plat::epochseconds(), noto);
    if (!r.serie) {
        if (r.testo.empty()) return false;
        aggiungicomponenti(testo, r.testo, scritti);
        return true;
    }
    aggiungicomponenti(testo, o.versione, scritti);
    // Covered when it says what one of the series' components says (the series, or a changed
    // occurrence of it).
    Componente radice(icalparser_parse_string(o.versione.c_str()));
    const Fusilimitati fusi(radice.get());
    for (icalcomponent* c = radice ? icalcomponent_get_first_component(radice.get(), ICAL_ANY_COMPONENT) : nullptr; c;
         c = icalcomponent_get_next_component(radice.get(), ICAL_ANY_COMPONENT)) {
        if (icalcomponent_isa(c) != ICAL_VEVENT_COMPONENT && icalcomponent_isa(c) != ICAL_VTODO_COMPONENT) continue;
        const Letto l = leggisingolo(c, &e, oggi);
        if (l.occorrenze.empty()) continue;
        const Elemento& x = l.occorrenze.front();
        if (x.stato == e.stato && x.telefono == e.telefono &&
            std::equal(std::begin(x.righe), std::end(x.righe), std::begin(e.righe)))
            return true;
    }
    return false;
}

}  // namespace

void aggiungifoglio(std::string& testo, const std::string& identita, int foglio, int oggi) {
    // One component at a time, written and freed: a calendar of thousands is never built whole.
    testo.reserve(testo.size() + static_cast<size_t>(indice) * 640);
    std::set<std::string> scritti;
    std::unordered_set<std::string> altrui;  // the UIDs of the items that came from other programs
    for (int i = 0; i < indice; i++)
        if (!originedi(i).uid.empty()) altrui.insert(originedi(i).uid);
    const Noto noto = [&](const std::string& uid) {
        int f = 0, n = 0;
        return altrui.count(uid) > 0 || (daluid(uid, identita, f, n) && f == foglio && n < indice);
    };
    for (int i = 0; i < indice; i++) {
        const int l = itemcollegato(i);
        const std::string collegato = l >= 0 ? uiditem(identita, foglio, l) : "";
        if (!originedi(i).versione.empty() && componentiesterni(testo, i, collegato, noto, oggi, scritti)) continue;
        // One occurrence of another program's series is Nubo's own item, not the series.
        testo += componentiitem(
            elementodi(i), seriedi(i),
            originedi(i).versione.empty() ? uiditem(identita, foglio, i) : uiddi(identita, foglio, i), collegato, oggi);
    }
}

std::string calendariodi(const Elemento& e, const Serie& s, const std::string& uid, const std::string& uidcollegato,
                         int oggi) {
    return iniziocalendario() + componentiitem(e, s, uid, uidcollegato, oggi) + finecalendario();
}

Rifiuto leggicalendario(const std::string& file, std::string& testo, std::string& errore) {
    switch (plat::readfile(file, limiteics, testo)) {
        case 1: return Rifiuto::nessuno;
        case 0: errore = "there is no such file"; return Rifiuto::illeggibile;
        case -1: errore = "it is not a regular file"; return Rifiuto::illeggibile;
        case -2:
            errore = "it is larger than 16 MB, far more than a sheet of " + std::to_string(capacita) + " items needs";
            return Rifiuto::troppogrande;
        default: errore = "it cannot be read"; return Rifiuto::illeggibile;
    }
}

Importazione importa(std::string testofile, const std::string& identita, int foglio, int oggi) {
    Importazione esito;
    // A byte-order mark some programs put first is no part of the calendar.
    const size_t bom = testofile.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    const std::string_view testo = std::string_view(testofile).substr(bom);
    if (rigaestrema(testo, true) != "BEGIN:VCALENDAR" || testo.find('\0') != std::string::npos) {
        esito.errore = "it is not an iCalendar file";
        esito.rifiuto = Rifiuto::noncalendario;
        return esito;
    }
    if (rigaestrema(testo, false) != "END:VCALENDAR") {
        esito.errore = "it is cut off: it does not end with END:VCALENDAR";
        esito.rifiuto = Rifiuto::guasto;
        return esito;
    }
    Componente radice(icalparser_parse_string(testofile.c_str() + bom));
    // All of it is in the tree now: its memory goes before the tree is read.
    std::string().swap(testofile);
    if (!radice) {
        esito.errore = "it is cut off or damaged: a component in it is not closed";
        esito.rifiuto = Rifiuto::guasto;
        return esito;
    }
    std::vector<icalcomponent*> calendari;
    if (icalcomponent_isa(radice.get()) == ICAL_VCALENDAR_COMPONENT) calendari.push_back(radice.get());
    for (icalcomponent* c = icalcomponent_get_first_component(radice.get(), ICAL_VCALENDAR_COMPONENT); c;
         c = icalcomponent_get_next_component(radice.get(), ICAL_VCALENDAR_COMPONENT))
        calendari.push_back(c);
    if (calendari.empty()) {
        esito.errore = "it holds no calendar (VCALENDAR)";
        esito.rifiuto = Rifiuto::noncalendario;
        return esito;
    }

    // Components, and the changed occurrences of each series, by its UID.
    std::vector<icalcomponent*> componenti;
    std::map<std::string, std::vector<icalcomponent*>> cambiate;
    for (icalcomponent* cal : calendari)
        for (icalcomponent* c = icalcomponent_get_first_component(cal, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(cal, ICAL_ANY_COMPONENT)) {
            const icalcomponent_kind k = icalcomponent_isa(c);
            if (k == ICAL_VEVENT_COMPONENT || k == ICAL_VTODO_COMPONENT) {
                componenti.push_back(c);
                if (!icaltime_is_null_time(icalcomponent_get_recurrenceid(c)))
                    cambiate[stringa(icalcomponent_get_uid(c))].push_back(c);
            } else if (k != ICAL_VTIMEZONE_COMPONENT) {
                esito.scartati[tipo(k)]++;
            }
        }

    // Each component's UID.
    std::vector<std::string> uid(componenti.size());
    std::map<std::string, int> fatti;  // UIDs made here, and how many components took each
    for (size_t n = 0; n < componenti.size(); n++) {
        icalcomponent* c = componenti[n];
        uid[n] = stringa(icalcomponent_get_uid(c));
        // Control bytes in a UID do not survive libical's writing: the UID is known without them.
        std::erase_if(uid[n], [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F; });
        // Some programs write no UID: one made of what the component says finds it again when the
        // same file comes back.
        if (uid[n].empty()) {
            // Components alike in what and when still get a UID each, numbered in the file's order.
            uid[n] = uidfatto(c);
            if (const int k = ++fatti[uid[n]]; k > 1) uid[n] += "-" + std::to_string(k);
            icalcomponent_add_property(c, icalproperty_new_uid(uid[n].c_str()));
        }
    }

    // The changed occurrences a repeating component is read with (a series' own, or the times its
    // copies leave out). A series keeps at most variantimassime of its own, changed or removed, and
    // a file gives no more between all of its series: a series of thousands repeated in a file
    // thousands of times is not read thousands of times over.
    static const std::vector<icalcomponent*> nessuna;
    const auto propriedi = [&](icalcomponent* c, const std::string& u) -> const std::vector<icalcomponent*>& {
        if (!ripetuto(c) || !icaltime_is_null_time(icalcomponent_get_recurrenceid(c))) return nessuna;
        const auto t = cambiate.find(u);
        return t == cambiate.end() ? nessuna : t->second;
    };
    std::size_t varianti = 0;
    for (size_t n = 0; n < componenti.size(); n++)
        if (ripetuto(componenti[n]) && icaltime_is_null_time(icalcomponent_get_recurrenceid(componenti[n])))
            varianti += variantidi(componenti[n], propriedi(componenti[n], uid[n]));
    if (varianti > variantimassime) {
        esito.errore = "its repeating items change or remove " + std::to_string(varianti) +
                       " of their occurrences between them, more than one file may (" +
                       std::to_string(variantimassime) + ", as many as a repeating item keeps)";
        esito.rifiuto = Rifiuto::pieno;
        return esito;
    }

    // The version kept of a component read: itself as a calendar of its own, with the properties
    // and time zones of its calendar as the file gave them, before they are bounded for reading. A
    // series goes whole, with its changed occurrences, whichever of them it is kept for: made once
    // for all of them, not once for each.
    std::map<icalcomponent*, std::string> aperture;
    for (icalcomponent* cal : calendari) aperture[cal] = aperturadi(cal);
    using Diuid = std::pair<icalcomponent*, std::string>;  // a calendar, and a UID in it
    std::set<Diuid> diserie;                               // a component of it repeats or changes an occurrence
    for (icalcomponent* cal : calendari)
        for (icalcomponent* k = icalcomponent_get_first_component(cal, ICAL_ANY_COMPONENT); k;
             k = icalcomponent_get_next_component(cal, ICAL_ANY_COMPONENT))
            if (ripetuto(k) || icalcomponent_get_first_property(k, ICAL_RECURRENCEID_PROPERTY))
                diserie.insert({cal, stringa(icalcomponent_get_uid(k))});
    std::map<Diuid, std::vector<icalcomponent*>> membri;  // the events and to-dos of each, in the file's order
    for (icalcomponent* c : componenti)
        if (const auto d = diserie.find({icalcomponent_get_parent(c), stringa(icalcomponent_get_uid(c))});
            d != diserie.end())
            membri[*d].push_back(c);
    std::deque<std::string> versioni;
    std::map<Diuid, const std::string*> fatte;  // the version of each series, once made
    const auto versione = [&](icalcomponent* c) -> const std::string* {
        const Diuid chiave{icalcomponent_get_parent(c), stringa(icalcomponent_get_uid(c))};
        if (const auto f = fatte.find(chiave); f != fatte.end()) return f->second;
        const auto m = membri.find(chiave);
        versioni.push_back(versionedi(aperture[chiave.first], m != membri.end() ? m->second : std::vector{c}));
        if (m != membri.end()) fatte[chiave] = &versioni.back();
        return &versioni.back();
    };
    std::optional<Fusilimitati> fusi;
    fusi.emplace(radice.get());
    esito.avvisi = fusi->avvisi;

    // Series held whole, by UID: their changed occurrences are part of them, not items of their own.
    std::set<std::string> intere;
    for (size_t n = 0; n < componenti.size(); n++) {
        std::string regola;
        if (icaltime_is_null_time(icalcomponent_get_recurrenceid(componenti[n])) &&
            seriereggibile(componenti[n], regola))
            intere.insert(uid[n]);
    }

    long passi = passimassimi;
    int nuovi = 0;
    std::set<int> presi;  // items an occurrence of the file updates
    std::vector<Voceletta> lette;
    for (size_t n = 0; n < componenti.size(); n++) {
        icalcomponent* c = componenti[n];
        Voceletta v;
        v.uid = std::move(uid[n]);
        int f = 0, i = 0;
        const bool cambiata = !icaltime_is_null_time(icalcomponent_get_recurrenceid(c));
        if (cambiata && intere.count(v.uid)) continue;
        if (!cambiata && daluid(v.uid, identita, f, i) && f == foglio && i < indice) v.aggiorna = i;
        const bool intera = !cambiata && intere.count(v.uid) > 0;
        const bool serie = ripetuto(c) && !intera;
        // Another program's item imported before is updated, not added again: each once, so that
        // components of one file sharing a UID find one item each.
        for (int j = 0; !cambiata && v.aggiorna < 0 && !serie && !v.uid.empty() && j < indice; j++)
            if (originedi(j).uid == v.uid && !presi.count(j)) v.aggiorna = j;
        if (v.aggiorna >= indice) v.aggiorna = -1;
        const Elemento prima = v.aggiorna >= 0 ? elementodi(v.aggiorna) : Elemento{};
        v.letto = leggicomponente(c, v.aggiorna >= 0 ? &prima : nullptr, propriedi(c, v.uid), oggi, passi,
                                  v.aggiorna >= 0 ? &seriedi(v.aggiorna) : nullptr);
        if (!v.letto.guasto.empty()) {
            const std::string nome = stringa(icalcomponent_get_summary(c));
            esito.errore = "the " + std::string(icalcomponent_kind_to_string(icalcomponent_isa(c))) +
                           (nome.empty() ? "" : " \"" + nome + "\"") + (v.uid.empty() ? "" : " (UID " + v.uid + ")") +
                           " is damaged: " + v.letto.guasto;
            esito.rifiuto = Rifiuto::guasto;
            return esito;
        }
        if (!v.letto.scartato.empty()) {
            esito.scartati[v.letto.scartato]++;
            continue;
        }
        if (!v.uid.empty() && !daluid(v.uid, identita, f, i)) v.versione = versione(c);
        // The occurrences of a series imported before are found again on their days.
        for (size_t k = 0; k < v.letto.occorrenze.size(); k++) {
            int gia = k == 0 ? v.aggiorna : -1;
            for (int j = 0; gia < 0 && (serie || cambiata) && v.versione && j < indice; j++)
                if (originedi(j).uid == v.uid && giornoinizio[j] == v.letto.occorrenze[k].giornoinizio &&
                    !presi.count(j))
                    gia = j;
            if (gia >= 0) presi.insert(gia);
            v.esistenti.push_back(gia);
            nuovi += gia < 0;
        }
        lette.push_back(std::move(v));
    }
    // All that is needed of the file was read: it goes before its items come in.
    fusi.reset();
    radice.reset();
    if (nuovi > 0 && (nuovi > capacita - indice || righeinpiu())) {
        const int posto = righeinpiu() ? 0 : capacita - indice;
        esito.errore = "the sheet is full: the file adds " + std::to_string(nuovi) + " items, the sheet has room for " +
                       std::to_string(posto) + " more (it holds at most " + std::to_string(capacita) + ")";
        esito.rifiuto = Rifiuto::pieno;
        return esito;
    }

    // Places, then links: a link may name an item anywhere in the file or already in the sheet.
    const int primi = indice;
    int prossimo = indice;
    std::map<std::string, int> posti;
    for (Voceletta& v : lette) {
        for (size_t k = 0; k < v.letto.occorrenze.size(); k++)
            v.posti.push_back(v.esistenti[k] >= 0 ? v.esistenti[k] : prossimo++);
        if (!v.uid.empty() && !posti.count(v.uid)) posti[v.uid] = v.posti.front();
    }
    // Each occurrence of a series Nubo cannot hold as one keeps the whole series: what the items
    // keep of the calendars they came from must still fit in the file the sheet keeps it in.
    std::vector<bool> rifatte(capacita, false);
    std::size_t peso = 0;
    for (const Voceletta& v : lette)
        for (size_t k = 0; v.versione && k < v.posti.size(); k++) {
            rifatte[v.posti[k]] = true;
            peso += pesoorigine(v.uid, originedi(v.posti[k]).href, v.versione->size());
        }
    for (int i = 0; i < indice; i++)
        if (!rifatte[i] && !originedi(i).vuota())
            peso += pesoorigine(originedi(i).uid, originedi(i).href, originedi(i).versione.size());
    if (peso > limitefile) {
        esito.errore = "its items would keep " + std::to_string(peso >> 20) +
                       " MB of the calendars they came from, more than a sheet keeps (" +
                       std::to_string(limitefile >> 20) +
                       " MB): each occurrence of a repeating item that is not held as one series keeps all of it";
        esito.rifiuto = Rifiuto::pieno;
        return esito;
    }
    std::vector<int> conriga, senzariga;
    for (Voceletta& v : lette) {
        int collegato = -1, f = 0, i = 0;
        if (!v.letto.collegato.empty()) {
            const auto p = posti.find(v.letto.collegato);
            if (p != posti.end())
                collegato = p->second;
            else if (daluid(v.letto.collegato, identita, f, i) && f == foglio && i < primi)
                collegato = i;
        }
        for (size_t k = 0; k < v.posti.size(); k++) {
            Elemento& e = v.letto.occorrenze[k];
            if (collegato >= 0 || !v.letto.linkgrezzo) e.link = collegato;
            // An occurrence found again keeps what only Nubo gives it, where the file says nothing.
            if (v.esistenti[k] >= 0 && v.esistenti[k] != v.aggiorna && !v.letto.conriga) {
                e.verticale = verticale[v.esistenti[k]];
                e.tag = tag[v.esistenti[k]];
            }
            mettielemento(v.posti[k], e);
            if (v.posti[k] >= primi) (v.letto.conriga ? conriga : senzariga).push_back(v.posti[k]);
        }
        if (!v.letto.serie.vuota()) {
            Serie& s = v.letto.serie;
            for (Variante& x : s.varianti) x.e.link = v.letto.occorrenze.front().link;
            mettiserie(v.posti.front(), s);
        }
        for (int g : v.esistenti) esito.aggiornati += g >= 0;
        esito.tagliati += v.letto.tagliato;
        // Its UID and the properties it came with go back out with it (export, sync); each
        // occurrence of a series keeps the series, so that the file imported again finds it.
        if (v.versione)
            for (int p : v.posti) mettiorigine(p, Origine{v.uid, originedi(p).href, *v.versione});
    }
    indice = prossimo;
    esito.aggiunti = prossimo - primi;
    std::vector<int> righeprima;
    for (int i : senzariga) righeprima.push_back(verticale[i]);
    sceglirighe(conriga, senzariga, primi, oggi);
    for (size_t k = 0; k < senzariga.size(); k++) seguiriga(senzariga[k], righeprima[k]);
    return esito;
}

}  // namespace nubo
