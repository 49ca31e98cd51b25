#include "exchange/patchcomponent.h"

#include <libical/ical.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "exchange/component.h"
#include "exchange/dates.h"
#include "exchange/mapping.h"
#include "exchange/movedays.h"
#include "exchange/text.h"

namespace nubo {

namespace {

constexpr int numerorighe = 5, larghezzariga = 55;

std::string testo(const char* s) { return s ? s : ""; }

// The properties of kind `k` become those of `da`, parameters and all: what a value of another
// type would not fit (a TZID on a date) goes with the old ones.
void comein(icalcomponent* c, icalcomponent* da, icalproperty_kind k) {
    toglitutte(c, k);
    for (icalproperty* q = icalcomponent_get_first_property(da, k); q; q = icalcomponent_get_next_property(da, k))
        icalcomponent_add_property(c, icalproperty_new_clone(q));
}

// One property of kind `k` with text `v` (none when empty), with the parameters of the first there
// was (its language, say); others of the kind, which would be read in its place, go.
void mettitesto(icalcomponent* c, icalproperty_kind k, const std::string& v) {
    icalproperty* p = icalcomponent_get_first_property(c, k);
    icalproperty* nuova = p ? icalproperty_new_clone(p) : icalproperty_new(k);
    toglitutte(c, k);
    if (v.empty()) {
        icalproperty_free(nuova);
        return;
    }
    icalproperty_set_value(nuova, icalvalue_new_text(v.c_str()));
    icalcomponent_add_property(c, nuova);
}

std::vector<std::string> paragrafi(const std::string& t) {
    std::vector<std::string> p;
    if (t.empty()) return p;
    for (size_t inizio = 0;;) {
        const size_t fine = t.find('\n', inizio);
        p.push_back(t.substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio));
        if (fine == std::string::npos) return p;
        inizio = fine + 1;
    }
}

bool ugualida(const Elemento& a, const Elemento& b, int da, int a_) {
    for (int k = da; k < a_ && k < numerorighe; k++)
        if (a.righe[k] != b.righe[k]) return false;
    return true;
}

std::string unite(const Elemento& e, int da, int a, const char* fra) {
    std::string t;
    for (int k = da; k < a && k < numerorighe; k++) {
        const std::string r = leggibile(e.righe[k]);
        if (r.find_first_not_of(' ') == std::string::npos) continue;
        if (!t.empty()) t += fra;
        t += r;
    }
    return t;
}

// The summary and the description of another program's text, rewritten only where the rows the
// item shows of them changed: a paragraph whose rows are as they were stays as it was, in
// whatever characters it had; rows past the fifth, never shown, stay too. False when the text is
// not one Nubo shows row by row (it then takes Nubo's own text whole).
bool scrivitesti(icalcomponent* c, const Elemento& b, const Elemento& e) {
    const std::string s = testo(icalcomponent_get_summary(c)), d = testo(icalcomponent_get_description(c));
    // Rows are counted only up to one past the last shown: past it every count gives the same text.
    constexpr std::size_t contate = numerorighe + 1;
    const std::vector<std::string> rs = righeditesto(inlatino(s), larghezzariga, contate);
    const std::vector<std::string> pd = paragrafi(d);
    std::vector<int> conti;
    for (const std::string& p : pd)
        conti.push_back(static_cast<int>(righeditesto(inlatino(p), larghezzariga, contate).size()));
    const int ns = static_cast<int>(rs.size());
    // A description that opens with the summary is shown without it: Nubo's own text, written whole.
    if (!pd.empty() && !rs.empty()) {
        const std::vector<std::string> primo = righeditesto(inlatino(pd.front()), larghezzariga, 1);
        if (!primo.empty() && primo.front() == rs.front()) return false;
    }
    if (!ugualida(b, e, 0, ns)) mettitesto(c, ICAL_SUMMARY_PROPERTY, unite(e, 0, ns, " "));
    std::vector<std::string> nuovi;
    int k = ns;
    for (size_t j = 0; j < pd.size(); j++) {
        const int r = conti[j];
        const int ultima = numerorighe - 1;  // the last row shown: cut with "..." when more follows
        if (k >= numerorighe || ugualida(b, e, k, k + r)) {
            nuovi.push_back(pd[j]);
        } else if (k + r > numerorighe && b.righe[ultima] == e.righe[ultima]) {
            // A paragraph cut on the last row, which was not changed: the rows changed before it are
            // written, and the paragraph goes on from that row as it was, past what Nubo shows.
            for (int i = k; i < ultima; i++)
                if (leggibile(e.righe[i]).find_first_not_of(' ') != std::string::npos)
                    nuovi.push_back(leggibile(e.righe[i]));
            const std::vector<std::string> tutte = righeditesto(inlatino(pd[j]), larghezzariga);
            std::string resto;
            for (size_t i = static_cast<size_t>(ultima - k); i < tutte.size(); i++)
                resto += (resto.empty() ? "" : " ") + tutte[i];
            nuovi.push_back(inutf8(resto));
        } else {
            for (int i = k; i < k + r && i < numerorighe; i++)
                if (leggibile(e.righe[i]).find_first_not_of(' ') != std::string::npos)
                    nuovi.push_back(leggibile(e.righe[i]));
        }
        k += r;
    }
    // Rows written below the last one the text gave.
    for (int i = k; i < numerorighe; i++)
        if (leggibile(e.righe[i]).find_first_not_of(' ') != std::string::npos) nuovi.push_back(leggibile(e.righe[i]));
    std::string t;
    for (size_t j = 0; j < nuovi.size(); j++) t += (j ? "\n" : "") + nuovi[j];
    if (t != d) mettitesto(c, ICAL_DESCRIPTION_PROPERTY, t);
    return true;
}

icaltimetype utc(std::int64_t adesso) {
    return icaltime_from_timet_with_zone(static_cast<time_t>(adesso), 0, icaltimezone_get_utc_timezone());
}

// Open or concluded, as a to-do says it to other programs.
void scrivistato(icalcomponent* c, bool fatto, std::int64_t adesso) {
    icalcomponent_set_status(c, fatto ? ICAL_STATUS_COMPLETED : ICAL_STATUS_NEEDSACTION);
    toglitutte(c, ICAL_COMPLETED_PROPERTY);
    if (fatto) icalcomponent_add_property(c, icalproperty_new_completed(utc(adesso)));
    if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_PERCENTCOMPLETE_PROPERTY))
        icalproperty_set_percentcomplete(p, fatto ? 100 : 0);
}

void scrivicollegamento(icalcomponent* c, const std::string& collegato) {
    icalproperty* p = icalcomponent_get_first_property(c, ICAL_RELATEDTO_PROPERTY);
    if (collegato.empty()) {
        if (p) {
            icalcomponent_remove_property(c, p);
            icalproperty_free(p);
        }
        return;
    }
    if (p)
        icalproperty_set_relatedto(p, collegato.c_str());
    else
        icalcomponent_add_property(c, icalproperty_new_relatedto(collegato.c_str()));
}

// Nubo's own properties are Nubo's to write: those of `da` take the place of any there.
void proprienubo(icalcomponent* c, icalcomponent* da) {
    std::vector<icalproperty*> vecchie;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY))
        if (xnubo(p)) vecchie.push_back(p);
    for (icalproperty* p : vecchie) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
    for (icalproperty* p = icalcomponent_get_first_property(da, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(da, ICAL_X_PROPERTY))
        if (xnubo(p)) icalcomponent_add_property(c, icalproperty_new_clone(p));
}

bool stessigiorni(const Elemento& a, const Elemento& b) {
    return a.giornoinizio == b.giornoinizio && a.giornofine == b.giornofine;
}
bool stessirighe(const Elemento& a, const Elemento& b) {
    return std::equal(std::begin(a.righe), std::end(a.righe), std::begin(b.righe));
}

Letto letto(icalcomponent* c, const Elemento* attuale, int oggi) { return leggisingolo(c, attuale, oggi); }

}  // namespace

bool xnubo(icalproperty* p) {
    const char* n = icalproperty_get_x_name(p);
    return n && std::string(n).rfind("X-NUBO-", 0) == 0;
}

void timbra(icalcomponent* c, std::int64_t adesso, bool revisione) {
    const icaltimetype ora = utc(adesso);
    toglitutte(c, ICAL_DTSTAMP_PROPERTY);
    icalcomponent_add_property(c, icalproperty_new_dtstamp(ora));
    toglitutte(c, ICAL_LASTMODIFIED_PROPERTY);
    icalcomponent_add_property(c, icalproperty_new_lastmodified(ora));
    if (!revisione) return;
    if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_SEQUENCE_PROPERTY))
        icalproperty_set_sequence(p, icalproperty_get_sequence(p) + 1);
    else
        icalcomponent_add_property(c, icalproperty_new_sequence(1));
}

bool rattoppacomponente(icalcomponent* c, const Elemento& e, const std::string& uid, const std::string& collegato,
                        const Noto& noto, int oggi, std::int64_t adesso, bool& revisione, std::string& perche) {
    const Letto l = letto(c, &e, oggi);
    if (l.occorrenze.empty()) {
        perche = "the version kept of it cannot be read: " + (l.guasto.empty() ? l.scartato : l.guasto);
        return false;
    }
    const Elemento& b = l.occorrenze.front();
    const Componente nubo(componentedi(e, uid, collegato, oggi));
    const bool todo = icalcomponent_isa(c) == ICAL_VTODO_COMPONENT;

    if (!stessirighe(b, e) && !scrivitesti(c, b, e)) {
        comein(c, nubo.get(), ICAL_SUMMARY_PROPERTY);
        comein(c, nubo.get(), ICAL_DESCRIPTION_PROPERTY);
    }
    if (b.telefono != e.telefono) comein(c, nubo.get(), ICAL_CONTACT_PROPERTY);
    const bool giorni = !stessigiorni(b, e);
    // Days no date can hold are written as Nubo's own (X-NUBO-DAYS), by the check below.
    if (giorni && rappresentabile(e.giornoinizio) && rappresentabile(e.giornofine)) spostagiorni(c, b, e);
    // The state the resource itself says (its X-NUBO-STATE, else its kind and status), so that an
    // event's change of state raises SEQUENCE too.
    const Letto propria = letto(c, nullptr, oggi);
    const bool stato =
        b.stato != e.stato || (!propria.occorrenze.empty() && propria.occorrenze.front().stato != e.stato);
    const bool fatto = e.stato == 6 || e.stato == 9;
    if (todo && stato && fatto != (b.stato == 6 || b.stato == 9)) scrivistato(c, fatto, adesso);
    if (l.collegato != collegato && (!collegato.empty() || noto(l.collegato))) scrivicollegamento(c, collegato);
    proprienubo(c, nubo.get());

    // What the patched version gives back must be the item: where it is not, Nubo's own values
    // take the place of those properties whole.
    const Letto dopo = letto(c, &e, oggi);
    const Elemento* x = dopo.occorrenze.empty() ? nullptr : &dopo.occorrenze.front();
    if (!x || !stessirighe(*x, e) || x->telefono != e.telefono) {
        for (icalproperty_kind k : {ICAL_SUMMARY_PROPERTY, ICAL_DESCRIPTION_PROPERTY, ICAL_CONTACT_PROPERTY})
            comein(c, nubo.get(), k);
    }
    if (!x || !stessigiorni(*x, e)) {
        // Dates of the component's own kind: an event stays an event whatever the item became.
        Elemento pergiorni = e;
        pergiorni.stato = todo ? 1 : 2;
        const Componente date(componentedi(pergiorni, uid, collegato, oggi));
        for (icalproperty_kind k : {ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY, ICAL_DUE_PROPERTY})
            comein(c, date.get(), k);
        toglitutte(c, ICAL_DURATION_PROPERTY);
    }
    revisione = giorni || stato;
    return true;
}

}  // namespace nubo
