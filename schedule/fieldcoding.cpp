/*
 * Encodes and decodes the text and number fields of "|"-separated lines. cifrato and decifrato
 * escape and unescape the separator and line breaks, numero and intero parse plain decimals, and
 * campi splits a line into its fields.
 */
#include "schedule/fieldcoding.h"

#include <cstdint>

namespace nubo {

namespace {

// The value of a hex digit in either case, or -1.
int cifra(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string cifrato(const std::string& s) {
    static const char* esa = "0123456789ABCDEF";
    std::string r;
    for (unsigned char c : s) {
        if (c == '%' || c == '|' || c == '\r' || c == '\n') {
            r += '%';
            r += esa[c >> 4];
            // Uppercase hex, so "|" becomes "%7C" and "%" becomes "%25".
            r += esa[c & 15];
        } else {
            r += static_cast<char>(c);
        }
    }
    return r;
}

bool decifrato(const std::string& s, std::string& r) {
    r.clear();
    for (std::size_t i = 0; i < s.size(); i++) {
        if (s[i] != '%') {
            r += s[i];
            continue;
        }
        // Both digit positions must lie inside the string. On failure, r holds what was decoded so
        // far.
        if (i + 2 >= s.size() || cifra(s[i + 1]) < 0 || cifra(s[i + 2]) < 0) return false;
        r += static_cast<char>(cifra(s[i + 1]) * 16 + cifra(s[i + 2]));
        i += 2;
    }
    return true;
}

bool numero(const std::string& s, std::size_t massimo, std::size_t& v) {
    // Nine digits stay below a billion, so v cannot overflow. v is set even when the limit check
    // fails.
    if (s.empty() || s.size() > 9) return false;
    v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<std::size_t>(c - '0');
    }
    return v <= massimo;
}

bool intero(const std::string& s, int& v) {
    const bool meno = !s.empty() && s[0] == '-';
    const std::string cifre = meno ? s.substr(1) : s;
    // A lone "-" has no digits and fails. Ten digits fit in 64 bits before the range check, which
    // accepts -2147483648.
    if (cifre.empty() || cifre.size() > 10) return false;
    int64_t n = 0;
    for (char c : cifre) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (meno) n = -n;
    if (n < INT32_MIN || n > INT32_MAX) return false;
    v = static_cast<int>(n);
    return true;
}

std::vector<std::string> campi(const std::string& riga) {
    // Starts with one field, so "" gives one empty field and "a||b" gives "a", "" and "b".
    std::vector<std::string> c(1);
    for (char ch : riga) {
        if (ch == '|')
            c.emplace_back();
        else
            c.back() += ch;
    }
    return c;
}

}  // namespace nubo
