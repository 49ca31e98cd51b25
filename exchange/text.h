// Texts between Nubo's 8-bit lines and iCalendar's UTF-8: the readable form other programs show,
// the exact form Nubo reads back byte for byte, and the rows a long text is wrapped into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nubo {

// Latin-1 bytes as UTF-8, each byte the character of that code.
std::string inutf8(const std::string& latino);
// UTF-8 as Latin-1 bytes: a character above 255, or a byte that does not belong to a UTF-8
// character, becomes "?".
std::string inlatino(const std::string& utf8);
// What a calendar program shows of a line: UTF-8 without control characters, which a text value
// cannot hold.
std::string leggibile(const std::string& latino);
// True when a line holds no control character: its readable form then gives it back exactly.
bool stampabile(const std::string& latino);
// As stampabile, and with no blank at either end, which libical's reader drops from a value.
bool senzabordi(const std::string& latino);
// A value as libical's reader gives it back: without the blanks at its ends.
std::string comeletto(const std::string& testo);
// Every byte kept: control bytes, "%", "\", "," and ";" (and a blank at either end) as %XX, every other byte as the
// UTF-8 of its Latin-1 character. esatto() reads it back; a character above 255 reads as "?".
std::string esatto(const std::string& latino);
std::string daesatto(const std::string& testo);

// The rows of a Latin-1 text, each at most `larghezza` characters: lines end at line ends, long
// ones break after the last blank that fits (or inside a word longer than a row); blank rows are
// dropped, tabs and control characters become blanks. Only the first `massime` rows are made.
std::vector<std::string> righeditesto(const std::string& latino, std::size_t larghezza, std::size_t massime = SIZE_MAX);

}  // namespace nubo
