/*
 * Translates between a Cadenza and an iCalendar recurrence rule, both tied to the series' first
 * day number primo. regoladi builds the rule text and passes it through libical, so equal cadences
 * give equal text. cadenzadi parses a rule with libical and accepts it only when regoladi could
 * have made it for that first day. comesiripete runs cadenzadi and turns the cadence into words
 * from lingua. Weekdays count from 0 for Sunday throughout, matching codici and the first seven
 * lingua entries.
 */
#include "schedule/cadence.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>

#include "common/lingua.h"
#include "schedule/days.h"
#include "schedule/ruleparts.h"

namespace nubo {

namespace {

const char* const codici[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

// Day numbers may be negative: day -1 gives (-1 + 7) % 7 = 6, Saturday.
int giornosettimana(int d) { return (d % 7 + 7) % 7; }

int giornodelmese(int d) {
    int a, m, g;
    datadanumero(d, a, m, g);
    return g;
}

// Which of its weekdays in the month day d is: 1..4, or -1 for a fifth, which is the last.
int ordinale(int d) {
    // Day 8 of a month is the 2nd of its weekday. Day 29 would be a 5th and becomes -1.
    const int n = (giornodelmese(d) - 1) / 7 + 1;
    return n == 5 ? -1 : n;
}

std::string aaaammgg(int d) {
    int a, m, g;
    datadanumero(d, a, m, g);
    char buf[16];
    // The year is clamped so the text always has eight digits.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", std::clamp(a, 1, 9999), m, g);
    return buf;
}

// As libical writes it, so that the same rule is always the same text.
std::string normale(const std::string& regola) {
    icalrecurrencetype r = icalrecurrencetype_from_string(regola.c_str());
    char* t = icalrecurrencetype_as_string_r(&r);
    // The text libical returns is freed here, and a null result gives "".
    std::string s = t ? t : "";
    std::free(t);
    return s;
}

}  // namespace

std::string regoladi(const Cadenza& c, int primo) {
    static const char* const frequenze[] = {"", "DAILY", "WEEKLY", "MONTHLY", "YEARLY"};
    // mai, and any value outside the enum, gives no rule.
    if (c.passo < Cadenza::giorni || c.passo > Cadenza::anni) return "";
    // Built by appending: GCC 12 warns falsely (-Wrestrict) of "..." + std::string&&.
    std::string r = "FREQ=";
    r += frequenze[c.passo];
    const int ogni = std::clamp(c.ogni, 1, 99);
    if (ogni > 1) {
        r += ";INTERVAL=";
        r += std::to_string(ogni);
    }
    if (c.passo == Cadenza::settimane) {
        // Bits above 6 are dropped, and the first day's weekday is always added, so a weekly rule
        // never leaves out its first occurrence.
        const int giorni = (c.settimana & 0x7f) | 1 << giornosettimana(primo);
        std::string elenco;
        for (int k = 1; k <= 7; k++)  // Monday first
            if (giorni & 1 << (k % 7)) elenco += std::string(elenco.empty() ? "" : ",") + codici[k % 7];
        r += ";BYDAY=";
        r += elenco;
    }
    if (c.passo == Cadenza::mesi && c.settimanadelmese) {
        r += ";BYDAY=";
        // This gives, for example, "2TU" for a second Tuesday, or "-1FR" when the first day is a
        // fifth Friday.
        r += std::to_string(ordinale(primo));
        r += codici[giornosettimana(primo)];
    }
    if (c.fine == Cadenza::finoal) {
        r += ";UNTIL=";
        // An end earlier than the first day is moved up to the first day.
        r += aaaammgg(std::max(c.ultimo, primo));
    }
    if (c.fine == Cadenza::volte) {
        r += ";COUNT=";
        r += std::to_string(std::clamp(c.quante, 1, 999));
    }
    return normale(r);
}

bool cadenzadi(const std::string& regola, int primo, Cadenza& c) {
    // Cleared first so that a rejected rule leaves no half-filled fields. An empty rule means no
    // repeat and is accepted.
    c = Cadenza{};
    if (regola.empty()) return true;
    const icalrecurrencetype r = icalrecurrencetype_from_string(regola.c_str());
    if (r.freq < ICAL_DAILY_RECURRENCE || r.freq > ICAL_YEARLY_RECURRENCE || r.interval < 1 || r.interval > 99)
        return false;
    // The control sets none of these parts, so a rule holding any of them is rejected.
    if (valori(r.by_second) || valori(r.by_minute) || valori(r.by_hour) || valori(r.by_year_day) ||
        valori(r.by_week_no) || valori(r.by_set_pos))
        return false;
    const int giorni = valori(r.by_day), delmese = valori(r.by_month_day), mesi = valori(r.by_month);
    int a, m, g;
    datadanumero(primo, a, m, g);
    c.ogni = r.interval;
    switch (r.freq) {
        case ICAL_DAILY_RECURRENCE:
            c.passo = Cadenza::giorni;
            if (giorni || delmese || mesi) return false;
            break;
        case ICAL_WEEKLY_RECURRENCE:
            c.passo = Cadenza::settimane;
            // Weeks counted from another weekday than Monday give other days every N weeks.
            if (delmese || mesi ||
                (r.interval > 1 && r.week_start != ICAL_MONDAY_WEEKDAY && r.week_start != ICAL_NO_WEEKDAY))
                return false;
            for (int k = 0; k < giorni; k++) {
                // Only plain weekdays are accepted, since a position such as "2MO" is not a weekly
                // choice. libical numbers Sunday 1, so subtracting 1 gives bit 0 for Sunday.
                if (icalrecurrencetype_day_position(r.by_day[k]) != 0) return false;
                c.settimana |= 1 << (icalrecurrencetype_day_day_of_week(r.by_day[k]) - 1);
            }
            // A rule with no BYDAY repeats on the first day's weekday, which is what regoladi
            // would write.
            if (!giorni) c.settimana = 1 << giornosettimana(primo);
            if (!(c.settimana & 1 << giornosettimana(primo))) return false;
            break;
        case ICAL_MONTHLY_RECURRENCE:
            c.passo = Cadenza::mesi;
            // Either one month day or one positioned weekday is accepted, never both.
            if (mesi || (giorni && delmese) || giorni > 1 || delmese > 1) return false;
            if (delmese && r.by_month_day[0] != g) return false;
            if (giorni) {
                // The positioned weekday must be exactly the first day's, with the same ordinal,
                // -1 included.
                if (icalrecurrencetype_day_position(r.by_day[0]) != ordinale(primo) ||
                    icalrecurrencetype_day_day_of_week(r.by_day[0]) - 1 != giornosettimana(primo))
                    return false;
                c.settimanadelmese = true;
            }
            break;
        default:
            c.passo = Cadenza::anni;
            // A yearly rule accepts only the first day's own month and day, if they are given at
            // all.
            if (giorni || mesi > 1 || delmese > 1 || (mesi && r.by_month[0] != m) ||
                (delmese && r.by_month_day[0] != g))
                return false;
            break;
    }
    if (!icaltime_is_null_time(r.until)) {
        c.fine = Cadenza::finoal;
        // UNTIL is kept as a day number, and its time of day is dropped.
        c.ultimo = numerodadata(r.until.year, r.until.month, r.until.day);
    }
    if (r.count > 0) {
        // COUNT together with UNTIL, or COUNT above 999, is not a rule the control makes.
        if (c.fine != Cadenza::sempre || r.count > 999) return false;
        c.fine = Cadenza::volte;
        c.quante = r.count;
    }
    return true;
}

std::string comesiripete(const std::string& regola, int primo) {
    if (regola.empty()) return "";
    Cadenza c;
    // A rule the control cannot make gets only the generic words.
    if (!cadenzadi(regola, primo, c)) return lingua[testoaltraregola];
    // Each step has two entries from testopassi, the singular and then the plural. Weeks (passo 2)
    // use testopassi + 2, or testopassi + 3 when ogni is above 1.
    const int passo = testopassi + 2 * (c.passo - 1);
    // Built by appending, as the rule is.
    std::string t = lingua[testoogni];
    if (c.ogni > 1) {
        t += std::to_string(c.ogni);
        t += ' ';
        t += lingua[passo + 1];
    } else {
        t += lingua[passo];
    }
    if (c.passo == Cadenza::settimane) {
        t += ':';
        for (int k = 1; k <= 7; k++)
            if (c.settimana & 1 << (k % 7)) {
                t += ' ';
                // Weekday names are cut to three characters and listed Monday first, as in the
                // rule.
                t += lingua[k % 7].substr(0, 3);
            }
    }
    if (c.passo == Cadenza::mesi) {
        if (c.settimanadelmese) {
            const int n = ordinale(primo);
            t += ", ";
            // Ordinals 1..4 take entries 0..3, and the last (-1) takes entry 4.
            t += lingua[testoordinali + (n < 0 ? 4 : n - 1)];
            t += ' ';
            t += lingua[giornosettimana(primo)].substr(0, 3);
        } else {
            t += lingua[testoilgiorno];
            t += std::to_string(giornodelmese(primo));
        }
    }
    if (c.fine == Cadenza::finoal) {
        int a, m, g;
        datadanumero(c.ultimo, a, m, g);
        t += lingua[testofinoal];
        t += std::to_string(g);
        t += ' ';
        // Month names follow the weekdays in lingua, so month m is entry 6 + m.
        t += lingua[6 + m];
        t += ' ';
        t += std::to_string(a);
    }
    if (c.fine == Cadenza::volte) {
        t += ", ";
        t += std::to_string(c.quante);
        t += lingua[testovolte];
    }
    return t;
}

}  // namespace nubo
