// The fields of the files kept beside a sheet (origins, repeats): "|" separates them, so a text
// field writes "%", "|", CR and LF as %XX; numbers are plain decimal digits.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace nubo {

std::string cifrato(const std::string& s);
// False when `s` holds a "%" not followed by two hex digits.
bool decifrato(const std::string& s, std::string& r);
// An unsigned decimal of at most nine digits, no larger than `massimo`.
bool numero(const std::string& s, std::size_t massimo, std::size_t& v);
// A line's fields, split at every "|".
std::vector<std::string> campi(const std::string& riga);
// A signed decimal of at most ten digits and a sign.
bool intero(const std::string& s, int& v);

}  // namespace nubo
