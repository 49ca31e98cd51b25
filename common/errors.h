// Failures Nubo notices are shown as a short code at (20, 20) in the current font and colour, held
// for 2 seconds, and explained in one line on standard error.
#pragma once

#include <string>
#include <vector>

namespace nubo {

// A failure to tell the user: its code and its one-line explanation. Subsystems that do not draw
// (the sheet files) return these; the caller shows them.
struct Avviso {
    std::string codice, spiegazione;
    bool operator==(const Avviso&) const = default;
};

void mostraerrore(const std::string& codice, const std::string& spiegazione);
void mostraerrore(const Avviso& avviso);
void mostraerrori(const std::vector<Avviso>& avvisi);  // one after the other

}  // namespace nubo
