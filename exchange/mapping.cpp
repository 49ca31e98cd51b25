#include "exchange/mapping.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "exchange/dates.h"
#include "exchange/recurrence.h"
#include "exchange/seriesics.h"
#include "exchange/text.h"

namespace nubo {

namespace {

constexpr int numerorighe = 5, larghezzariga = 55;  // the editor's description: five rows of 55
constexpr int anticipo = 365;                       // a repeating item lands from today to a year ahead
const char* const nomiriga[numerorighe] = {"X-NUBO-LINE1", "X-NUBO-LINE2", "X-NUBO-LINE3", "X-NUBO-LINE4",
                                           "X-NUBO-LINE5"};

bool concluso(unsigned char stato) { return stato == 6 || stato == 9; }

// ---- the standard properties an item gives ---------------------------------------------------

struct Date {
    int inizio, fine;
    bool operator==(const Date&) const = default;
};

// The days written as dates: those of the item where iCalendar can write them, else the nearest.
Date datescritte(int inizio, int fine) {
    const int a = entrocalendario(inizio), b = entrocalendario(fine);
    return {a, b < a ? a : b};
}
bool datesemplici(const Elemento& e) {
    return rappresentabile(e.giornoinizio) && rappresentabile(e.giornofine) && e.giornofine >= e.giornoinizio;
}

// The row the summary is taken from: the first that is not blank, or -1.
int rigasommario(const std::string* r) {
    for (int k = 0; k < numerorighe; k++)
        if (leggibile(r[k]).find_first_not_of(' ') != std::string::npos) return k;
    return -1;
}

std::string sommario(const std::string* r) {
    const int k = rigasommario(r);
    return k < 0 ? "" : leggibile(r[k]);
}

// The rows after the summary's, so that other programs do not show the first line twice.
std::string descrizione(const std::string* r) {
    std::string d, righe[numerorighe];
    const int da = rigasommario(r) + 1;
    int n = da;
    for (int k = da; k < numerorighe; k++)
        if (!(righe[k] = leggibile(r[k])).empty()) n = k + 1;
    for (int k = da; k < n; k++) {
        if (k > da) d += '\n';
        d += righe[k];
    }
    return d;
}

// The description as Nubo wrote it before: every row, the summary's too. Still read.
std::string descrizionevecchia(const std::string* r) {
    std::string d, righe[numerorighe];
    int n = 0;
    for (int k = 0; k < numerorighe; k++)
        if (!(righe[k] = leggibile(r[k])).empty()) n = k + 1;
    for (int k = 0; k < n; k++) {
        if (k) d += '\n';
        d += righe[k];
    }
    return d;
}

// Lines that the description alone gives back exactly: printable, and each within a row.
bool righesemplici(const std::string* r) {
    for (int k = 0; k < numerorighe; k++)
        if (r[k].size() > larghezzariga || !senzabordi(r[k])) return false;
    return true;
}

// The rows a summary and a description written by Nubo hold, when they hold them exactly: the
// summary, then the description's lines; or, as Nubo wrote them before, the description's lines
// alone when they open (blank lines aside) with the summary.
bool righedidescrizione(const std::string& titolo, const std::string& descrizione, std::string* r) {
    const std::string s = inlatino(titolo), t = inlatino(descrizione);
    std::vector<std::string> linee;
    for (size_t inizio = 0; inizio <= t.size() && !t.empty();) {
        const size_t fine = std::min(t.find('\n', inizio), t.size());
        linee.push_back(t.substr(inizio, fine - inizio));
        inizio = fine + 1;
    }
    std::string primo;
    for (const std::string& l : linee)
        if (l.find_first_not_of(' ') != std::string::npos) {
            primo = l;
            break;
        }
    if (linee.empty() || primo != s) linee.insert(linee.begin(), s);
    if (linee.size() > numerorighe) return false;
    for (int k = 0; k < numerorighe; k++)
        r[k] = k < static_cast<int>(linee.size()) ? linee[static_cast<size_t>(k)] : "";
    return righesemplici(r);
}

// True when the summary and the description Nubo writes for these rows give them back exactly
// (righedidescrizione): the summary is the first row, and the first row with text after it is not
// the same again, which would read as a description of an earlier version.
bool righeesatte(const std::string* r) {
    if (!righesemplici(r)) return false;
    const auto bianca = [](const std::string& x) { return x.find_first_not_of(' ') == std::string::npos; };
    if (bianca(r[0])) return std::all_of(r, r + numerorighe, [](const std::string& x) { return x.empty(); });
    for (int k = 1; k < numerorighe; k++)
        if (!bianca(r[k])) return r[k] != r[0];
    return true;
}

void aggiungix(icalcomponent* c, const char* nome, const std::string& valore) {
    icalproperty* p = icalproperty_new_x(valore.c_str());
    icalproperty_set_x_name(p, nome);
    icalcomponent_add_property(c, p);
}

// ---- Nubo's own properties, as read ----------------------------------------------------------

bool intero(const char* s, long long basso, long long alto, long long& v) {
    if (!s || !*s) return false;
    const bool meno = *s == '-';
    if (meno) s++;
    if (!*s) return false;
    v = 0;
    for (; *s; s++) {
        if (*s < '0' || *s > '9' || v > LLONG_MAX / 20) return false;
        v = v * 10 + (*s - '0');
    }
    if (meno) v = -v;
    return v >= basso && v <= alto;
}

struct Proprie {
    bool stato = false, riga = false, icona = false, link = false, giorni = false, righe = false, telefono = false;
    long long vstato = 0, vriga = 0, vicona = 0, vlink = 0, vinizio = 0, vfine = 0;
    std::string vrighe[numerorighe], vtelefono;
};

Proprie proprie(icalcomponent* c) {
    Proprie n;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        const char* nome = icalproperty_get_x_name(p);
        const char* v = icalproperty_get_x(p);
        if (!nome || !v) continue;
        const std::string x = nome;
        if (x == "X-NUBO-STATE") n.stato = intero(v, 0, 255, n.vstato);
        if (x == "X-NUBO-ROW") n.riga = intero(v, INT_MIN, INT_MAX, n.vriga);
        if (x == "X-NUBO-ICON") n.icona = intero(v, 0, 255, n.vicona);
        if (x == "X-NUBO-LINK") n.link = intero(v, INT_MIN, INT_MAX, n.vlink);
        if (x == "X-NUBO-PHONE") {
            n.telefono = true;
            n.vtelefono = daesatto(v);
        }
        for (int k = 0; k < numerorighe; k++)
            if (x == nomiriga[k]) {
                n.righe = true;
                n.vrighe[k] = daesatto(v);
            }
        if (x == "X-NUBO-DAYS") {
            const char* virgola = std::strchr(v, ',');
            n.giorni = virgola && intero(std::string(v, virgola).c_str(), INT_MIN, INT_MAX, n.vinizio) &&
                       intero(virgola + 1, INT_MIN, INT_MAX, n.vfine);
        }
    }
    return n;
}

std::string testo(const char* s) { return s ? s : ""; }

// Date properties that cannot be read make the whole file suspect: nothing is guessed for them.
std::string datarotta(icalcomponent* c) {
    static const icalproperty_kind date[] = {ICAL_DTSTART_PROPERTY,      ICAL_DTEND_PROPERTY,  ICAL_DUE_PROPERTY,
                                             ICAL_RECURRENCEID_PROPERTY, ICAL_EXDATE_PROPERTY, ICAL_RDATE_PROPERTY,
                                             ICAL_DURATION_PROPERTY,     ICAL_RRULE_PROPERTY};
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY)) {
        const std::string errore = testo(icalproperty_get_xlicerror(p));
        for (icalproperty_kind k : date) {
            const std::string nome = std::string(" in ") + icalproperty_kind_to_string(k) + " property";
            if (errore.find(nome) != std::string::npos) return icalproperty_kind_to_string(k);
        }
    }
    for (icalproperty_kind k : date) {
        if (k == ICAL_DURATION_PROPERTY || k == ICAL_RRULE_PROPERTY) continue;
        for (icalproperty* p = icalcomponent_get_first_property(c, k); p; p = icalcomponent_get_next_property(c, k)) {
            const icalvalue* v = icalproperty_get_value(p);
            if (!v) return icalproperty_kind_to_string(k);
            const icalvalue_kind tipo = icalvalue_isa(v);
            icaltimetype t;
            if (tipo == ICAL_DATE_VALUE || tipo == ICAL_DATETIME_VALUE)
                t = icalvalue_get_datetime(v);
            else if (tipo == ICAL_PERIOD_VALUE)
                t = icalvalue_get_period(v).start;
            else if (tipo == ICAL_DATETIMEPERIOD_VALUE)
                t = icalvalue_get_datetimeperiod(v).time;
            else
                return icalproperty_kind_to_string(k);
            if (!datavalida(t) &&
                !(tipo == ICAL_DATETIMEPERIOD_VALUE && datavalida(icalvalue_get_datetimeperiod(v).period.start)))
                return icalproperty_kind_to_string(k);
        }
    }
    return "";
}

// Rows for a text written in another program: the summary, then the description, at most five.
bool righestraniere(const std::string& titolo, const std::string& corpotesto, std::string* r) {
    // One row past those kept says whether the rest was cut.
    std::vector<std::string> tutte = righeditesto(inlatino(titolo), larghezzariga, numerorighe + 1);
    const std::vector<std::string> corpo = righeditesto(inlatino(corpotesto), larghezzariga, numerorighe + 1);
    // A description that opens with the summary, as Nubo writes it, does not say it twice.
    if (!corpo.empty() && !tutte.empty() && corpo.front() == tutte.front()) tutte.clear();
    tutte.insert(tutte.end(), corpo.begin(), corpo.end());
    for (int k = 0; k < numerorighe; k++) r[k] = k < static_cast<int>(tutte.size()) ? tutte[k] : "";
    if (tutte.size() <= numerorighe) return false;
    // The rest does not fit the editor's rows: the last row says so.
    std::string& ultima = r[numerorighe - 1];
    if (ultima.size() > larghezzariga - 3) ultima.resize(larghezzariga - 3);
    ultima += "...";
    return true;
}

// The first and the last day of a component, into `d`; false, with `l` saying why, when it has none.
bool leggigiorni(icalcomponent* c, const icaltimetype& inizio, bool todo, int oggi, Date& d, Letto& l) {
    if (todo) {
        // A to-do lies from its start to its due day, on the one it has, or undated on today.
        const icaltimetype scadenza = icalcomponent_get_due(c);
        const bool ci = !icaltime_is_null_time(inizio), cs = !icaltime_is_null_time(scadenza);
        d.inizio = ci ? giornodi(inizio) : cs ? giornodi(scadenza) : oggi;
        d.fine = cs ? giornodi(scadenza) : d.inizio;
        if (d.fine < d.inizio) l.guasto = "it is due before it starts";
        return l.guasto.empty();
    }
    if (icaltime_is_null_time(inizio)) {
        l.scartato = "an event without a date";
        return false;
    }
    const icaltimetype fine = icalcomponent_get_dtend(c);
    d.inizio = d.fine = giornodi(inizio);
    if (!icaltime_is_null_time(fine)) {
        if (icaltime_compare(fine, inizio) < 0) {
            l.guasto = "it ends before it starts";
            return false;
        }
        d.fine = std::max(d.fine, ultimogiornoprima(fine));
    }
    return true;
}

// The five lines and the phone line, into `e`: Nubo's exact ones while the summary, description and
// contact still say what Nubo wrote (or, for an item another program stripped of Nubo's own
// properties, what the item updated would write); else rows made of what they say now. True when
// the description had to be cut.
bool leggitesti(icalcomponent* c, const Proprie& n, const Elemento* prima, Elemento& e) {
    const std::string s = testo(icalcomponent_get_summary(c)), t = testo(icalcomponent_get_description(c));
    const std::string contatto =
        testo(icalproperty_get_contact(icalcomponent_get_first_property(c, ICAL_CONTACT_PROPERTY)));
    std::string righedette[numerorighe];
    const bool esatte = n.righe || (n.stato && righedidescrizione(s, t, righedette)) || (!n.stato && prima);
    const std::string* righebase = n.righe ? n.vrighe : n.stato ? righedette : prima ? prima->righe : e.righe;
    const std::string telefonobase = n.telefono ? n.vtelefono
                                     : n.stato  ? inlatino(contatto)
                                     : prima    ? prima->telefono
                                                : "";
    bool tagliato = false;
    if (esatte && s == comeletto(sommario(righebase)) &&
        (t == comeletto(descrizione(righebase)) || t == comeletto(descrizionevecchia(righebase)))) {
        for (int k = 0; k < numerorighe; k++) e.righe[k] = righebase[k];
    } else {
        tagliato = righestraniere(s, t, e.righe);
    }
    if ((n.stato || prima) && contatto == comeletto(leggibile(telefonobase))) {
        e.telefono = telefonobase;
    } else {
        const std::vector<std::string> r = righeditesto(inlatino(contatto), SIZE_MAX, 1);
        e.telefono = r.empty() ? "" : r.front();
    }
    return tagliato;
}

}  // namespace

bool attivita(unsigned char stato) { return stato == 1 || stato == 3 || stato == 6 || stato == 9; }

icalcomponent* componentedi(const Elemento& e, const std::string& uid, const std::string& collegato, int oggi,
                            std::int64_t adesso) {
    const bool todo = attivita(e.stato);
    icalcomponent* c = icalcomponent_new(todo ? ICAL_VTODO_COMPONENT : ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(c, icalproperty_new_uid(uid.c_str()));
    icaltimetype timbro = datadigiorno(entrocalendario(oggi));
    timbro.is_date = 0;
    timbro.hour = timbro.minute = timbro.second = 0;
    timbro.zone = icaltimezone_get_utc_timezone();
    if (adesso) timbro = icaltime_from_timet_with_zone(static_cast<time_t>(adesso), 0, timbro.zone);
    icalcomponent_add_property(c, icalproperty_new_dtstamp(timbro));
    if (adesso) icalcomponent_add_property(c, icalproperty_new_lastmodified(timbro));
    const Date d = datescritte(e.giornoinizio, e.giornofine);
    if (todo) {
        // A due day equal to the start is not allowed: a one-day job has its due day alone.
        if (d.fine > d.inizio) icalcomponent_add_property(c, icalproperty_new_dtstart(datadigiorno(d.inizio)));
        icalcomponent_add_property(c, icalproperty_new_due(datadigiorno(d.fine)));
        icalcomponent_add_property(
            c, icalproperty_new_status(concluso(e.stato) ? ICAL_STATUS_COMPLETED : ICAL_STATUS_NEEDSACTION));
    } else {
        icalcomponent_add_property(c, icalproperty_new_dtstart(datadigiorno(d.inizio)));
        icalcomponent_add_property(c, icalproperty_new_dtend(datadigiorno(d.fine + 1)));
    }
    const std::string s = sommario(e.righe), t = descrizione(e.righe);
    if (!s.empty()) icalcomponent_add_property(c, icalproperty_new_summary(s.c_str()));
    if (!t.empty()) icalcomponent_add_property(c, icalproperty_new_description(t.c_str()));
    const std::string contatto = leggibile(e.telefono);
    if (!contatto.empty()) icalcomponent_add_property(c, icalproperty_new_contact(contatto.c_str()));
    if (!collegato.empty()) icalcomponent_add_property(c, icalproperty_new_relatedto(collegato.c_str()));

    aggiungix(c, "X-NUBO-STATE", std::to_string(e.stato));
    aggiungix(c, "X-NUBO-ROW", std::to_string(e.verticale));
    if (e.tag) aggiungix(c, "X-NUBO-ICON", std::to_string(e.tag));
    if (collegato.empty() && e.link != -1) aggiungix(c, "X-NUBO-LINK", std::to_string(e.link));
    if (!datesemplici(e))
        aggiungix(c, "X-NUBO-DAYS", std::to_string(e.giornoinizio) + "," + std::to_string(e.giornofine));
    // The exact lines only where the description and the contact cannot give them back.
    if (!righeesatte(e.righe))
        for (int k = 0; k < numerorighe; k++)
            if (!e.righe[k].empty()) aggiungix(c, nomiriga[k], esatto(e.righe[k]));
    if (!senzabordi(e.telefono)) aggiungix(c, "X-NUBO-PHONE", esatto(e.telefono));
    return c;
}

Letto leggisingolo(icalcomponent* c, const Elemento* prima, int oggi) {
    Letto l;
    const bool todo = icalcomponent_isa(c) == ICAL_VTODO_COMPONENT;
    const std::string rotta = datarotta(c);
    if (!rotta.empty()) {
        const char* cosa = rotta == "RRULE" ? "rule" : rotta == "DURATION" ? "duration" : "date";
        l.guasto = "its " + rotta + " is not a valid " + cosa;
        return l;
    }
    const icalproperty_status status = icalcomponent_get_status(c);
    if (status == ICAL_STATUS_CANCELLED) {
        l.scartato = "cancelled";
        return l;
    }

    Date d{};
    const icaltimetype inizio = icalcomponent_get_dtstart(c);
    if (!leggigiorni(c, inizio, todo, oggi, d, l)) return l;
    if (!rappresentabile(d.inizio) || !rappresentabile(d.fine)) {
        l.scartato = "dated outside the years 1000 to 3000";
        return l;
    }

    const Proprie n = proprie(c);
    Elemento e;
    e.giornoinizio = d.inizio;
    e.giornofine = d.fine;
    // Days Nubo could not write as dates, kept while the dates written for them are untouched.
    const Date base = n.giorni ? Date{static_cast<int>(n.vinizio), static_cast<int>(n.vfine)}
                      : prima  ? Date{prima->giornoinizio, prima->giornofine}
                               : Date{0, -1};
    if ((n.giorni || prima) && datescritte(base.inizio, base.fine) == d) {
        e.giornoinizio = base.inizio;
        e.giornofine = base.fine;
    }

    // Kind and state: a to-do completed or reopened elsewhere is so here too.
    e.stato = n.stato ? static_cast<unsigned char>(n.vstato) : prima ? prima->stato : (todo ? 1 : 2);
    if (todo) {
        const bool fatto =
            status == ICAL_STATUS_COMPLETED || icalcomponent_get_first_property(c, ICAL_COMPLETED_PROPERTY);
        if (fatto && (e.stato == 1 || e.stato == 3)) e.stato = e.stato == 1 ? 6 : 9;
        if (!fatto && concluso(e.stato)) e.stato = e.stato == 6 ? 1 : 3;
    }

    l.conriga = n.riga || prima;
    e.verticale = n.riga ? static_cast<int>(n.vriga) : prima ? prima->verticale : 0;
    e.tag = n.icona ? static_cast<unsigned char>(n.vicona) : (!n.stato && prima) ? prima->tag : 0;
    l.collegato = testo(icalproperty_get_relatedto(icalcomponent_get_first_property(c, ICAL_RELATEDTO_PROPERTY)));
    if (n.link) {
        e.link = static_cast<int>(n.vlink);
        l.linkgrezzo = true;
    } else if (!n.stato && prima) {
        e.link = prima->link;
        l.linkgrezzo = true;
    }

    l.tagliato = leggitesti(c, n, prima, e);
    l.occorrenze.push_back(std::move(e));
    return l;
}

Letto leggicomponente(icalcomponent* c, const Elemento* prima, const std::vector<icalcomponent*>& cambiate, int oggi,
                      long& passi, const Serie* seriediprima) {
    Letto l = leggisingolo(c, prima, oggi);
    if (l.occorrenze.empty()) return l;
    const Elemento e = l.occorrenze.front();
    // A series Nubo holds is one item, its rule and what differs beside it.
    if (serieda(c, cambiate, e, seriediprima, l.serie)) return l;
    l.occorrenze.clear();
    // The times of its changed occurrences in their zones (a TZID names one of the calendar's), so
    // that 9:00 in Rome leaves out the occurrence at 8:00 UTC.
    std::vector<icaltimetype> tolte;
    for (icalcomponent* k : cambiate)
        tolte.push_back(icalproperty_get_datetime_with_component(
            icalcomponent_get_first_property(k, ICAL_RECURRENCEID_PROPERTY), k));
    const icaltimetype inizio = icalcomponent_get_dtstart(c);
    const bool cambiata = !icaltime_is_null_time(icalcomponent_get_recurrenceid(c));
    if (ripetuto(c) && !icaltime_is_null_time(inizio)) {
        const int durata = e.giornofine - e.giornoinizio;
        const Ripetizione r = occorrenze(c, inizio, durata, oggi, oggi + anticipo, tolte, passi);
        if (r.esaurito) {
            l.scartato = "its repetition takes too many steps to work out";
            return l;
        }
        if (r.inizi.empty()) {
            l.scartato = "it repeats, but not from today to a year ahead";
            return l;
        }
        for (int g : r.inizi) {
            Elemento o = e;
            o.giornoinizio = g;
            o.giornofine = g + durata;
            l.occorrenze.push_back(std::move(o));
        }
    } else if (cambiata && (e.giornofine < oggi || e.giornoinizio > oggi + anticipo)) {
        l.scartato = "a changed occurrence of a repeating item, not from today to a year ahead";
    } else {
        l.occorrenze.push_back(e);
    }
    return l;
}

}  // namespace nubo
