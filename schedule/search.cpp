/*
 * Folds Latin-1 text to small letters through a table built at compile time, and keeps a sheet's
 * item lines folded in one string with each item's end offset. cerca scans that string once and
 * maps each hit back to its item by binary search.
 */
#include "schedule/search.h"

#include <algorithm>
#include <array>

namespace nubo {

namespace {

constexpr std::array<unsigned char, 256> tabellaminuscole() {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; c++) {
        // Þ (0xDE) becomes þ (0xFE); ß and ÿ have no capital here and stay as they are.
        const bool grande = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
        t[c] = static_cast<unsigned char>(grande ? c + 32 : c);
    }
    return t;
}
constexpr std::array<unsigned char, 256> minuscole = tabellaminuscole();

// Appends s folded.
void accoda(std::string_view s, std::string& out) {
    const size_t da = out.size();
    out.resize(da + s.size());
    for (size_t i = 0; i < s.size(); i++) out[da + i] = static_cast<char>(minuscole[static_cast<unsigned char>(s[i])]);
}

}  // namespace

unsigned char minuscola(unsigned char c) { return minuscole[c]; }

void piega(std::string_view s, std::string& out) {
    out.clear();
    accoda(s, out);
}

void Testipiegati::svuota() {
    testo.clear();
    fine.clear();
    giorni.clear();
}

void Testipiegati::aggiungi(int giornoinizio, std::initializer_list<std::string_view> righe) {
    for (std::string_view r : righe) {
        accoda(r, testo);
        testo.push_back('\n');
    }
    fine.push_back(static_cast<uint32_t>(testo.size()));
    giorni.push_back(giornoinizio);
}

void Testipiegati::cerca(std::string_view chiave, std::vector<int>& trovati) const {
    if (chiave.empty() || chiave.find('\n') != std::string_view::npos) return;
    const std::string_view t(testo);
    size_t da = 0;
    for (size_t p; (p = t.find(chiave, da)) != std::string_view::npos;) {
        // The item whose lines hold p; the search goes on after them.
        const size_t i = static_cast<size_t>(std::upper_bound(fine.begin(), fine.end(), p) - fine.begin());
        trovati.push_back(static_cast<int>(i));
        da = fine[i];
    }
}

}  // namespace nubo
