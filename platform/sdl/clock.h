// Date text in the program's fixed English form.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace sdlbackend {

// "%d %b %Y" with English month names whatever the locale, e.g. "09 Dec 2025".
std::string formatdate(const std::tm& date);

// Starts the clock watch (clock_watch.h); each change it sees comes to the loop as an event that
// ends any wait.
void startclockevents();
// True for the type of that event, after reading the local zone again: the C library keeps the
// zone it read first until asked.
bool takeclockevent(std::uint32_t type);

}  // namespace sdlbackend
