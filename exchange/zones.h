// The time zones of a calendar made safe to read times with. libical works out every change of a
// zone from each of its rules' starts whenever a time is converted, so a zone of thousands of
// rules takes minutes and gigabytes; such a zone gives way, while it is read, to the system's zone
// of the same name, or to none (its times are then read as the times they name).
#pragma once

#include <libical/ical.h>

#include <string>
#include <utility>
#include <vector>

namespace nubo {

class Fusilimitati {
public:
    // Bounds the zones of `radice` and of every calendar in it, before any time of it is read.
    explicit Fusilimitati(icalcomponent* radice);
    // The zones as they came go back in their calendars.
    ~Fusilimitati();
    Fusilimitati(const Fusilimitati&) = delete;
    Fusilimitati& operator=(const Fusilimitati&) = delete;

    // Puts the zones as they came back now, before the calendar is written; times read before
    // keep pointing at zones that are gone, so nothing is read after.
    void rimetti();

    std::vector<std::string> avvisi;  // one line for each zone that gave way, saying what was used

private:
    void limita(icalcomponent* c);

    long long speso_ = 0;                                           // changes of the zones kept
    std::vector<std::pair<icalcomponent*, icalcomponent*>> tolte_;  // calendar, zone as it came
    std::vector<std::pair<icalcomponent*, icalcomponent*>> messe_;  // calendar, zone put in its place
};

}  // namespace nubo
