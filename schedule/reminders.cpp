/*
 * Works out a sheet's reminder of the day and keeps what was last shown in the data folder's file
 * "reminded". giornatadi sorts each item, or each occurrence of a repeating one, into due today,
 * overdue since `dal`, or starting today, and names the first few. leggifatto reads the file back
 * and refuses any day or moment the clock cannot have reached. scrivifatto writes the same
 * two-line form that leggifatto reads.
 */
#include "schedule/reminders.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/state.h"
#include "platform/platform.h"
#include "schedule/days.h"

namespace nubo {

namespace {

// Kinds 1 and 3 fall due; aperto also takes kind 2, for items that only start today.
bool lavoro(unsigned char stato) { return stato == 1 || stato == 3; }  // jobs, which fall due
bool aperto(unsigned char stato) { return stato >= 1 && stato <= 3; }

// A long absence is told as a year of overdue jobs at most: older ones were told long ago.
constexpr int assenzamassima = 366;

const char* const filefatto = "reminded";
// A clock put back, or a journey west, finds a day or a moment kept that has not come yet: up to a
// day of them is no damage.
constexpr int64_t margine = 86400;

std::string datadi(int giorno) {
    int a, m, g;
    datadanumero(giorno, a, m, g);
    char t[16];
    std::snprintf(t, sizeof t, "%04d-%02d-%02d", a, m, g);
    return t;
}

// A day as datadi writes it; INT_MIN when it is none.
int leggidata(const std::string& t) {
    // The size and %n checks refuse any text around the date. The day number is then turned back
    // into a date, and a date that does not come back with the same three fields is refused.
    int a = 0, m = 0, g = 0, letti = 0;
    if (t.size() != 10 || std::sscanf(t.c_str(), "%4d-%2d-%2d%n", &a, &m, &g, &letti) != 3 || letti != 10)
        return INT_MIN;
    const int giorno = numerodadata(a, m, g);
    int aa, mm, gg;
    datadanumero(giorno, aa, mm, gg);
    return aa == a && mm == m && gg == g ? giorno : INT_MIN;
}

// A whole decimal number; false when the text is not one.
bool leggiintero(const std::string& t, long long& n) {
    // The character check refuses the leading spaces or '+' that strtoll would take, and the end
    // check refuses trailing text, so only an optional '-' followed by digits passes.
    char* fine = nullptr;
    n = std::strtoll(t.c_str(), &fine, 10);
    return !t.empty() && *fine == '\0' && t.find_first_not_of("-0123456789") == std::string::npos;
}

// Splits at every single space, so two spaces in a row, a space at either end, or an empty line
// each give an empty word, which leggifatto finds damaged.
std::vector<std::string> parole(const std::string& riga) {
    std::vector<std::string> p;
    for (std::size_t inizio = 0; inizio <= riga.size();) {
        std::size_t fine = riga.find(' ', inizio);
        if (fine == std::string::npos) fine = riga.size();
        p.push_back(riga.substr(inizio, fine - inizio));
        inizio = fine + 1;
    }
    return p;
}

}  // namespace

Giornata giornatadi(const std::vector<Elemento>& items, const std::vector<Serie>& serie, int oggi, int dal) {
    // With oggi 1000, a `dal` of 500 becomes 634, and one of 1200 becomes 1000, which leaves no
    // overdue days.
    dal = std::clamp(dal, oggi - assenzamassima, oggi);
    Giornata g;
    std::vector<std::string> scadono, scaduti, iniziano;
    // Each item or occurrence lands in the first group it fits, so a job starting and due today
    // counts as due.
    const auto conta = [&](const Elemento& e) {
        if (lavoro(e.stato) && e.giornofine == oggi) {
            g.scadono++;
            scadono.push_back(e.righe[0]);
        } else if (lavoro(e.stato) && e.giornofine >= dal && e.giornofine < oggi) {
            g.scaduti++;
            scaduti.push_back(e.righe[0]);
        } else if (aperto(e.stato) && e.giornoinizio == oggi) {
            g.iniziano++;
            iniziano.push_back(e.righe[0]);
        }
    };
    for (std::size_t i = 0; i < items.size(); i++) {
        // Without a series the item is counted as it stands; with one, its occurrences reaching
        // dal..oggi are counted instead, at most one per day of the widest clamped span.
        const Serie* s = i < serie.size() && !serie[i].vuota() ? &serie[i] : nullptr;
        if (!s) {
            conta(items[i]);
            continue;
        }
        for (const Occorrenza& o : occorrenzedi(*s, items[i], dal, oggi, assenzamassima + 1)) conta(o.e);
    }
    // Titles are taken due first, then overdue, then starting, until titolimassimi are held; the
    // counts still include every item.
    for (const auto* lista : {&scadono, &scaduti, &iniziano})
        for (const std::string& t : *lista)
            if (static_cast<int>(g.titoli.size()) < titolimassimi) g.titoli.push_back(t);
    return g;
}

int giornodi(int64_t adesso) {
    int a, m, g;
    plat::localdate(adesso, a, m, g);
    return numerodadata(a, m, g);
}

Fatto leggifatto(int64_t adesso, std::string& guasto) {
    Fatto f;
    guasto.clear();
    std::string byte;
    // A result of 0 leaves everything unsaid without a word.
    const int letto = plat::readfile(nellacartella(filefatto), 256, byte);
    if (letto == 0) return f;
    if (letto != 1) {
        guasto = std::string(filefatto) + " cannot be read";
        return f;
    }
    std::vector<std::string> righe;
    for (std::size_t inizio = 0; inizio < byte.size();) {
        std::size_t fine = byte.find('\n', inizio);
        if (fine == std::string::npos) fine = byte.size();
        std::string r = byte.substr(inizio, fine - inizio);
        if (!r.empty() && r.back() == '\r') r.pop_back();
        righe.push_back(r);
        inizio = fine + 1;
    }
    const auto rotto = [&](const std::string& perche) {
        if (guasto.empty()) guasto = filefatto + perche;
    };
    // The first line: one day for the three sheets, or a day for each.
    const std::vector<std::string> giorni = righe.empty() ? std::vector<std::string>{"-"} : parole(righe[0]);
    const int domani = giornodi(adesso) + 1;
    // With two or four words guasto is already set, so the loop below never reads past them.
    if (giorni.size() != 1 && giorni.size() != 3) rotto(" has a damaged first line");
    for (std::size_t n = 0; n < 3 && guasto.empty(); n++) {
        const std::string& t = giorni[giorni.size() == 1 ? 0 : n];
        const int giorno = t == "-" ? INT_MIN : leggidata(t);
        if (t != "-" && giorno == INT_MIN) rotto(" has a damaged first line");
        if (giorno != INT_MIN && giorno > domani) rotto(" names a day to come, " + t);
        f.giorni[n] = giorno;
    }
    // One damaged day drops all three, not just the bad one.
    if (!guasto.empty()) f = Fatto{};
    // The second: the moment, and how many of its own alarms were shown when not all.
    const std::vector<std::string> allarmi = righe.size() < 2 ? std::vector<std::string>{"-"} : parole(righe[1]);
    long long quando = 0, quanti = 0;
    if (allarmi.size() == 1 && allarmi[0] == "-") return f;
    if (allarmi.size() > 2 || !leggiintero(allarmi[0], quando) ||
        (allarmi.size() == 2 && (!leggiintero(allarmi[1], quanti) || quanti < 1 || quanti > INT_MAX))) {
        rotto(" has a damaged second line");
    } else if (quando > adesso + margine) {
        rotto(" names a moment to come, " + allarmi[0]);
    } else if (quando <= adesso) {
        f.allarmi = quando;
        f.almomento = static_cast<int>(quanti);
    }
    return f;
}

bool scrivifatto(const Fatto& f) {
    // Three equal days are written as one word, which leggifatto spreads back to all three sheets.
    const auto giorno = [](int g) { return g == INT_MIN ? std::string("-") : datadi(g); };
    std::string giorni = giorno(f.giorni[0]);
    if (f.giorni[1] != f.giorni[0] || f.giorni[2] != f.giorni[0]) {
        for (int k = 1; k < 3; k++) giorni.append(" ").append(giorno(f.giorni[k]));
    }
    std::string allarmi = f.allarmi == INT64_MIN ? "-" : std::to_string(f.allarmi);
    if (f.allarmi != INT64_MIN && f.almomento) allarmi.append(" ").append(std::to_string(f.almomento));
    const std::string file = nellacartella(filefatto);
    std::string nuovo;
    const plat::Stream s = plat::openwritebeside(file, nuovo);
    if (!plat::isopen(s)) return false;
    const bool scritto = plat::writeline(s, giorni) && plat::writeline(s, allarmi);
    // The new file replaces the old only when both lines were written and it closed well;
    // otherwise it is deleted and the old file stays.
    if (plat::closestream(s) && scritto && plat::renamefile(nuovo, file)) {
        plat::syncfolder(path);
        return true;
    }
    plat::deletefile(nuovo);
    return false;
}

}  // namespace nubo
