// What an item that came from another calendar program holds beyond its five lines and must not be
// hidden: the time of day of a timed event or to-do and its place, read from the version of its
// resource kept in its origin.
#pragma once

#include <string>

namespace nubo {

// "10:00-11:00 · Sala 3", "due 17:00", "Sala 3": local times, the place in Latin-1, the words in the
// language of the run; "" when the version gives neither (an all-day item, no place) or cannot be read.
std::string dettaglidi(const std::string& versione);

}  // namespace nubo
