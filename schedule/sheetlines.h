// The lines of a sheet file's bytes and the fields of a line. Files written by Nubo end every line with CR LF; files
// edited by hand or by other programs may use LF or CR alone, start with a UTF-8 byte-order mark or carry padding after
// the last line. None of that may change an item.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace nubo {

// A sheet of 1000 items is a few hundred kilobytes; anything far larger is not a sheet file.
constexpr size_t limitefile = 64u << 20;

// Splits `bytes` into lines: a leading byte-order mark is skipped, CR and NUL bytes after the last
// line are ignored; in a file with any LF, lines end at LF and every CR is dropped, otherwise they
// end at CR. Any other byte, NUL included, stays in its line. A final line without an end counts.
std::vector<std::string> righedi(const std::string& bytes);

// The fields of one data-file line, "first|last|row|state|link|icon|phone". Fields are split at
// "|" from the left and the phone line is all that follows the sixth: a line with fewer "|" reads
// its missing numbers as 0 and keeps the rest as its phone line. A number is leading blanks and a
// sign, then digits up to the first other character; empty or digitless reads as 0, values beyond 32
// bits are held at the limit (the state and the icon keep their low byte).
struct Campidati {
    int giornoinizio = 0, giornofine = 0, verticale = 0;
    unsigned char stato = 0;
    int link = 0;
    unsigned char tag = 0;
    std::string telefono;
};
Campidati campidati(const std::string& linea);

// The five description lines of one text-file line, split at "|" the same way: the fifth is all
// that follows the fourth "|".
struct Campitesti {
    std::string righe[5];
};
Campitesti campitesti(const std::string& linea);

}  // namespace nubo
