// Looking for a text in the items' lines without regard to case. Latin-1 letters fold to their
// small forms through one 256-entry table, whatever the C locale says; a sheet's lines are kept
// folded in one block, so a search is a scan of memory with nothing to fold or allocate.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace nubo {

// The small form of Latin-1 code c: A..Z and À..Þ (but not ×) become a..z and à..þ; any other
// code stays as it is.
unsigned char minuscola(unsigned char c);
// `s` with every code folded, in place of what `out` held.
void piega(std::string_view s, std::string& out);

// The folded lines of a sheet's items, in item order.
struct Testipiegati {
    std::string testo;           // every line folded and followed by "\n", item after item
    std::vector<uint32_t> fine;  // where item i's lines end in testo
    std::vector<int> giorni;     // item i's first day

    void svuota();  // keeps the memory, for the next filling
    // The next item: its first day and its lines.
    void aggiungi(int giornoinizio, std::initializer_list<std::string_view> righe);
    // Appends to `trovati` the items one of whose lines holds `chiave`, in item order. `chiave` is
    // folded and holds no line end, so it is never found across two lines; an empty one finds
    // nothing.
    void cerca(std::string_view chiave, std::vector<int>& trovati) const;
};

}  // namespace nubo
