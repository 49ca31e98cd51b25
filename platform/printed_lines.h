// What a line printed on standard output or standard error may hold, shared by both backends: it
// often repeats text of a file or a server, whose control bytes must not reach the terminal.
#pragma once

#include <string>

namespace printedlines {

// `text` with every control byte that moves a terminal (C0 but NUL, DEL and C1, 0x80-0x9F) as "?";
// a line break is kept only where `linebreaks` says so, for a text of several lines of Nubo's own.
std::string printable(const std::string& text, bool linebreaks);

}  // namespace printedlines
