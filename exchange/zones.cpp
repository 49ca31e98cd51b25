#include "exchange/zones.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "exchange/recurrence.h"

namespace nubo {

namespace {

// libical works a zone's changes out up to a few years past the time converted; a plan lies well
// before this year.
constexpr int annolimite = 2100;
// The changes all the zones of one calendar may give: the zones of Windows, with rules from 1601,
// give about a thousand each, and a change costs libical some 10 to 40 microseconds to work out.
constexpr long long cambimassimi = 20000;

long long satura(long long a, long long b) {
    return a > cambimassimi || b > cambimassimi || a * b > cambimassimi ? cambimassimi + 1 : a * b;
}

// The changes one rule of a zone gives from the year it starts: its occurrences up to annolimite.
long long cambidiregola(const icalrecurrencetype& r, int dalanno) {
    int finoanno = annolimite;
    if (!icaltime_is_null_time(r.until)) finoanno = std::min(finoanno, r.until.year);
    long long peranno = 1;
    switch (r.freq) {
        case ICAL_SECONDLY_RECURRENCE: peranno = 366LL * 86400; break;
        case ICAL_MINUTELY_RECURRENCE: peranno = 366LL * 1440; break;
        case ICAL_HOURLY_RECURRENCE: peranno = 366LL * 24; break;
        case ICAL_DAILY_RECURRENCE: peranno = 366; break;
        case ICAL_WEEKLY_RECURRENCE: peranno = 53; break;
        case ICAL_MONTHLY_RECURRENCE: peranno = 12; break;
        default: break;
    }
    peranno = std::max(1LL, peranno / std::max<short>(1, r.interval));
    for (int n : {valori(r.by_second), valori(r.by_minute), valori(r.by_hour), valori(r.by_day), valori(r.by_month_day),
                  valori(r.by_year_day), valori(r.by_week_no), valori(r.by_month)})
        peranno = satura(peranno, std::max(1, n));
    return satura(std::max(1, finoanno - dalanno + 1), peranno);
}

// The changes libical works out for a zone: one for each start and RDATE of its rules, and the
// occurrences of their RRULEs.
long long cambidizona(icalcomponent* zona, int& regole) {
    long long cambi = 0;
    regole = 0;
    for (icalcomponent* s = icalcomponent_get_first_component(zona, ICAL_ANY_COMPONENT); s;
         s = icalcomponent_get_next_component(zona, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind k = icalcomponent_isa(s);
        if (k != ICAL_XSTANDARD_COMPONENT && k != ICAL_XDAYLIGHT_COMPONENT) continue;
        regole++;
        icalproperty* inizio = icalcomponent_get_first_property(s, ICAL_DTSTART_PROPERTY);
        const int anno = inizio ? icalproperty_get_dtstart(inizio).year : 0;
        cambi = std::min(cambi + 1, cambimassimi + 1);
        for (icalproperty* p = icalcomponent_get_first_property(s, ICAL_ANY_PROPERTY); p;
             p = icalcomponent_get_next_property(s, ICAL_ANY_PROPERTY)) {
            const icalproperty_kind pk = icalproperty_isa(p);
            if (pk == ICAL_RDATE_PROPERTY) cambi = std::min(cambi + 1, cambimassimi + 1);
            if (pk == ICAL_RRULE_PROPERTY)
                cambi = std::min(cambi + cambidiregola(icalproperty_get_rrule(p), anno), cambimassimi + 1);
        }
    }
    return cambi;
}

// The system's zone of a name, for names that are a zone's and nothing else: a name is never a
// way to another file.
icaltimezone* disistema(std::string nome) {
    // The prefix libical gives the names of its own zones.
    const std::string prefisso = "/freeassociation.sourceforge.net/";
    if (nome.rfind(prefisso, 0) == 0) nome.erase(0, prefisso.size());
    if (nome.empty() || nome.size() > 64 || nome.front() == '/' || nome.find("..") != std::string::npos) return nullptr;
    for (char c : nome)
        if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr("/_+-", c)) return nullptr;
    return icaltimezone_get_builtin_timezone(nome.c_str());
}

// A name as a line can show it: no control bytes, cut short, no character cut in two.
std::string mostrabile(const char* nome) {
    std::string s;
    for (const char* c = nome; *c; c++)
        if (static_cast<unsigned char>(*c) >= 0x20 && *c != 0x7F) s += *c;
    if (s.size() > 64) {
        s.resize(64);
        while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
        if (!s.empty() && static_cast<unsigned char>(s.back()) >= 0xC0) s.pop_back();
        s += "...";
    }
    return s;
}

}  // namespace

Fusilimitati::Fusilimitati(icalcomponent* radice) {
    if (radice) limita(radice);
}

Fusilimitati::~Fusilimitati() { rimetti(); }

void Fusilimitati::limita(icalcomponent* c) {
    // Taken first: a component's children cannot change while they are walked.
    std::vector<icalcomponent*> zone, altri;
    for (icalcomponent* k = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); k;
         k = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
        (icalcomponent_isa(k) == ICAL_VTIMEZONE_COMPONENT ? zone : altri).push_back(k);
    for (icalcomponent* z : zone) {
        int regole = 0;
        const long long cambi = cambidizona(z, regole);
        if (speso_ + cambi <= cambimassimi) {
            speso_ += cambi;
            continue;
        }
        icalproperty* p = icalcomponent_get_first_property(z, ICAL_TZID_PROPERTY);
        const char* tzid = p ? icalproperty_get_tzid(p) : nullptr;
        if (!tzid) continue;  // no time can name it
        icaltimezone* sistema = disistema(tzid);
        icalcomponent* sua = sistema ? icaltimezone_get_component(sistema) : nullptr;
        const std::string nome = mostrabile(tzid);
        icalcomponent_remove_component(c, z);
        tolte_.emplace_back(c, z);
        const std::string perche =
            "the time zone \"" + nome + "\" has too many rules to work out (" + std::to_string(regole) + "): ";
        if (sua) {
            // Under the file's name, which its times give.
            icalcomponent* copia = icalcomponent_new_clone(sua);
            if (icalproperty* nomesuo = icalcomponent_get_first_property(copia, ICAL_TZID_PROPERTY))
                icalproperty_set_tzid(nomesuo, tzid);
            else
                icalcomponent_add_property(copia, icalproperty_new_tzid(tzid));
            icalcomponent_add_component(c, copia);
            messe_.emplace_back(c, copia);
            avvisi.push_back(perche + "the system's zone of that name was used");
        } else {
            avvisi.push_back(perche + "the system has no zone of that name, so its times were read as written");
        }
    }
    for (icalcomponent* k : altri) limita(k);
}

void Fusilimitati::rimetti() {
    for (auto& [cal, z] : messe_) {
        icalcomponent_remove_component(cal, z);
        icalcomponent_free(z);
    }
    for (auto& [cal, z] : tolte_) icalcomponent_add_component(cal, z);
    messe_.clear();
    tolte_.clear();
}

}  // namespace nubo
