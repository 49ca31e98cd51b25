/*
 * Converts between Latin-1 strings and UTF-8 text, and prepares Latin-1 text for display and
 * storage. Each Latin-1 byte maps to one code point, so inutf8 cannot fail. inlatino and daesatto
 * turn any code point above 0xFF, and any byte that starts no valid sequence, into '?'. esatto and
 * daesatto are a pair of percent escapes for values that libical would alter, and righeditesto
 * wraps text into rows of a given width.
 */
#include "exchange/text.h"

#include <cassert>

namespace nubo {

namespace {

// Covers the C0 controls, DEL and the C1 range 0x80 to 0x9F.
bool controllo(unsigned char c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

void aggiungiutf8(std::string& out, unsigned char c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else {
        // A byte from 0x80 up takes two UTF-8 bytes: 0xE9 gives 0xC3 (0xC0 | 3) and then 0xA9
        // (0x80 | 0x29).
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

int cifra(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The character at `i` of a UTF-8 text, moving `i` past it; -1 for a byte that starts none.
long carattere(const std::string& s, std::size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // Lead bytes 0xC2 to 0xDF take one continuation byte, 0xE0 to 0xEF take two, and 0xF0 to 0xF4
    // take three. Continuation bytes, 0xC0, 0xC1 and anything from 0xF5 up start no character.
    int resto = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 ? 1 : -1;
    if (resto < 0 || c >= 0xF5) return -1;
    // The lead byte keeps 5, 4 or 3 bits. For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    long v = c & (0x3F >> resto);
    const std::size_t inizio = i;
    for (int k = 0; k < resto; k++) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // On a short or broken sequence only the lead byte is consumed, so the bytes after it
            // are read again as characters of their own.
            i = inizio;
            return -1;
        }
        v = (v << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return v;
}

}  // namespace

std::string inutf8(const std::string& latino) {
    std::string out;
    out.reserve(latino.size() + latino.size() / 8);
    for (unsigned char c : latino) aggiungiutf8(out, c);
    return out;
}

std::string inlatino(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const long v = carattere(utf8, i);
        out.push_back(v >= 0 && v <= 0xFF ? static_cast<char>(v) : '?');
    }
    return out;
}

std::string leggibile(const std::string& latino) {
    std::string out;
    out.reserve(latino.size());
    for (unsigned char c : latino)
        if (!controllo(c)) aggiungiutf8(out, c);
    return out;
}

bool stampabile(const std::string& latino) {
    for (unsigned char c : latino)
        if (controllo(c)) return false;
    return true;
}

bool senzabordi(const std::string& latino) {
    // An empty string passes.
    return stampabile(latino) && (latino.empty() || (latino.front() != ' ' && latino.back() != ' '));
}

std::string comeletto(const std::string& testo) {
    // Only spaces are trimmed; a text of blanks alone gives an empty string.
    const std::size_t a = testo.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return testo.substr(a, testo.find_last_not_of(' ') - a + 1);
}

std::string esatto(const std::string& latino) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(latino.size() + 8);
    for (std::size_t i = 0; i < latino.size(); i++) {
        const unsigned char c = static_cast<unsigned char>(latino[i]);
        // A blank at either end too: libical's reader drops it.
        const bool bordo = c == ' ' && (i == 0 || i + 1 == latino.size());
        // Each escape is '%' and two uppercase hex digits: "a,b" becomes "a%2Cb", and a leading
        // blank becomes %20. '%' is escaped as well, so that daesatto can read every escape back.
        if (controllo(c) || bordo || c == '%' || c == '\\' || c == ',' || c == ';') {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        } else {
            aggiungiutf8(out, c);
        }
    }
    return out;
}

std::string daesatto(const std::string& testo) {
    std::string out;
    out.reserve(testo.size());
    for (std::size_t i = 0; i < testo.size();) {
        // Only a '%' followed by two hex digits, in either case, is an escape. A lone '%' is
        // decoded as an ordinary character.
        if (testo[i] == '%' && i + 2 < testo.size() && cifra(testo[i + 1]) >= 0 && cifra(testo[i + 2]) >= 0) {
            out.push_back(static_cast<char>(cifra(testo[i + 1]) * 16 + cifra(testo[i + 2])));
            i += 3;
            continue;
        }
        const long v = carattere(testo, i);
        out.push_back(v >= 0 && v <= 0xFF ? static_cast<char>(v) : '?');
    }
    return out;
}

std::vector<std::string> righeditesto(const std::string& latino, std::size_t larghezza, std::size_t massime) {
    // With a width of zero no row would take a byte, and the wrapping loop would never advance.
    assert(larghezza > 0 && "a row holds at least one character");
    std::vector<std::string> righe;
    std::string linea;
    // A line has no blank at its start and no two together (see below), so a row starts on a letter
    // and a blank is never looked for further back than the row: every byte is seen a few times.
    auto chiudi = [&] {
        // A trailing blank is left out of the last row; an empty line gives no row at all.
        const std::size_t n = linea.size() - (!linea.empty() && linea.back() == ' ');
        for (std::size_t da = 0; da < n && righe.size() < massime;) {
            std::size_t taglio = n, dopo = n;
            if (n - da > larghezza) {
                taglio = da + larghezza;
                std::size_t blank = taglio;
                while (blank > da && linea[blank] != ' ') blank--;
                if (blank > da) taglio = blank;
                dopo = linea[taglio] == ' ' ? taglio + 1 : taglio;
            }
            righe.emplace_back(linea, da, taglio - da);
            da = dopo;
        }
        linea.clear();
    };
    for (unsigned char c : latino) {
        // Once `massime` rows are made, the rest of the text is not read.
        if (righe.size() >= massime) break;
        if (c == '\n') {
            chiudi();
        } else if (c == '\r') {
            continue;
        } else {
            const bool blank = linea.empty() || linea.back() == ' ';
            // Controls and blanks collapse into a single blank, and never at the start of a line.
            if (controllo(c) || c == ' ') {
                if (!blank) linea.push_back(' ');
            } else {
                linea.push_back(static_cast<char>(c));
            }
        }
    }
    // Flushes the last line, which needs no LF to be wrapped.
    chiudi();
    return righe;
}

}  // namespace nubo
