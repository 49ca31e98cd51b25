#include "schedule/sheetlines.h"

#include <climits>

#include "schedule/days.h"

namespace nubo {

namespace {

// The field before the next "|", taking it off `resto`; with no "|" left the field is empty and
// `resto` stays whole.
std::string campo(std::string& resto) {
    size_t bar = resto.find('|');
    if (bar == std::string::npos) return "";
    std::string f = resto.substr(0, bar);
    resto.erase(0, bar + 1);
    return f;
}

long long numero(const std::string& f) {
    size_t i = 0;
    while (i < f.size() && (f[i] == ' ' || f[i] == '\t')) i++;
    bool meno = false;
    if (i < f.size() && (f[i] == '+' || f[i] == '-')) meno = f[i++] == '-';
    long long v = 0;
    for (; i < f.size() && f[i] >= '0' && f[i] <= '9'; i++)
        if (v <= INT_MAX) v = v * 10 + (f[i] - '0');
    return tenuto(meno ? -v : v);
}

}  // namespace

std::vector<std::string> righedi(const std::string& bytes) {
    size_t inizio = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    size_t fine = bytes.size();
    while (fine > inizio && (bytes[fine - 1] == '\r' || bytes[fine - 1] == '\0')) fine--;
    const bool lf = bytes.find('\n', inizio) < fine;
    const char termine = lf ? '\n' : '\r';
    std::vector<std::string> righe;
    std::string riga;
    for (size_t i = inizio; i < fine; i++) {
        const char c = bytes[i];
        if (c == termine) {
            righe.push_back(std::move(riga));
            riga.clear();
        } else if (c != '\r') {
            riga.push_back(c);
        }
    }
    if (inizio < fine && bytes[fine - 1] != termine) righe.push_back(std::move(riga));
    // A byte-order mark that only carriage returns (dropped) kept from the file's start is one too:
    // kept, a save would write it first and the next read would take it away.
    if (!righe.empty() && righe[0].compare(0, 3, "\xEF\xBB\xBF") == 0) righe[0].erase(0, 3);
    return righe;
}

Campidati campidati(const std::string& linea) {
    std::string resto = linea;
    Campidati c;
    c.giornoinizio = static_cast<int>(numero(campo(resto)));
    c.giornofine = static_cast<int>(numero(campo(resto)));
    c.verticale = static_cast<int>(numero(campo(resto)));
    c.stato = static_cast<unsigned char>(numero(campo(resto)) & 0xFF);
    c.link = static_cast<int>(numero(campo(resto)));
    c.tag = static_cast<unsigned char>(numero(campo(resto)) & 0xFF);
    c.telefono = std::move(resto);
    return c;
}

Campitesti campitesti(const std::string& linea) {
    std::string resto = linea;
    Campitesti t;
    for (int k = 0; k < 4; k++) t.righe[k] = campo(resto);
    t.righe[4] = std::move(resto);
    return t;
}

}  // namespace nubo
