/*
 * Parses the kept version of a resource, takes its main event or to-do, and builds a short line
 * with its local time of day and its place for display. The result is empty whenever the text is
 * empty, does not parse, or holds no event or to-do.
 */
#include "exchange/details.h"

#include <libical/ical.h>

#include <cstdio>
#include <memory>

#include "common/lingua.h"
#include "exchange/component.h"
#include "exchange/text.h"
#include "platform/platform.h"

namespace nubo {

namespace {

// "10:00", the local time of a date-time; "" for a date or a time that cannot be read.
std::string ora(icaltimetype t) {
    if (icaltime_is_null_time(t) || t.is_date || !icaltime_is_valid_time(t)) return "";
    int h = t.hour, m = t.minute;
    // A zoned time is shown on the user's local clock, while a floating time keeps its own hour
    // and minute.
    if (t.zone) plat::localclock(static_cast<int64_t>(icaltime_as_timet_with_zone(t, t.zone)), h, m);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", h, m);
    return buf;
}

}  // namespace

std::string dettaglidi(const std::string& versione) {
    if (versione.empty()) return "";
    Componente radice(icalparser_parse_string(versione.c_str()));
    icalcomponent* c = radice ? principale(radice.get()) : nullptr;
    if (!c) return "";
    std::string quando;
    if (icalcomponent_isa(c) == ICAL_VTODO_COMPONENT) {
        const std::string entro = ora(icalcomponent_get_due(c));
        if (!entro.empty()) quando = lingua[testoentro] + entro;
    } else {
        const std::string inizio = ora(icalcomponent_get_dtstart(c));
        // No end is shown without a start, and an end equal to the start shows the start alone, so
        // 10:00 to 10:00 gives 10:00.
        const std::string fine = inizio.empty() ? "" : ora(icalcomponent_get_dtend(c));
        quando = fine.empty() || fine == inizio ? inizio : inizio + "-" + fine;
    }
    const char* luogo = icalcomponent_get_location(c);
    std::string dove = luogo ? inlatino(luogo) : "";
    for (char& ch : dove)
        if (static_cast<unsigned char>(ch) < 32 || ch == 127) ch = ' ';
    if (dove.size() > 55) dove = dove.substr(0, 52) + "...";
    if (quando.empty() || dove.empty()) return quando + dove;
    return quando + " \xB7 " + dove;
}

}  // namespace nubo
