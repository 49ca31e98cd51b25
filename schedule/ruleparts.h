// The parts of a libical rule (BYDAY, BYMONTHDAY, ...) are arrays ended by a mark.
#pragma once

#include <libical/ical.h>

#include <cstddef>

namespace nubo {

// How many values a BY part of a rule holds.
template <std::size_t N>
int valori(const short (&parte)[N]) {
    int n = 0;
    while (n < static_cast<int>(N) && parte[n] != ICAL_RECURRENCE_ARRAY_MAX) n++;
    return n;
}

}  // namespace nubo
