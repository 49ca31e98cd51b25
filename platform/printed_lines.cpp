#include "platform/printed_lines.h"

namespace printedlines {

std::string printable(const std::string& text, bool linebreaks) {
    std::string out = text;
    for (char& c : out) {
        const unsigned char b = static_cast<unsigned char>(c);
        // NUL moves no terminal; the editor's diagnostic line ends in one when its cell is empty.
        if ((b > 0 && b < 0x20 && !(b == '\n' && linebreaks)) || (b >= 0x7f && b <= 0x9f)) c = '?';
    }
    return out;
}

}  // namespace printedlines
