/*
 * Places new boxes in rows: items with a row that overlap one of the first `primi` items join
 * those without, every other item up to `indice` marks the rows its box touches with its days,
 * then each item to place, in order, takes the row with fewest overlaps and marks it for those
 * after it.
 */
#include "exchange/rows.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "common/state.h"
#include "schedule/items.h"

namespace nubo {

namespace {

// Rows of the smallest window (720 pixels high), so that every box is seen in every window size.
constexpr int primariga = 15 + 5, altezzabox = 40, numerorighe = 13;

int cimariga(int k) { return primariga + k * dy; }

struct Tratto {
    int64_t inizio, fine;
};

// The days a box covers, its red extension included.
Tratto tratto(int i, int oggi) {
    const int64_t a = std::min(giornoinizio[i], giornofine[i]), b = std::max(giornoinizio[i], giornofine[i]);
    // A box of state 1 or 3 whose last day is before `oggi` reaches `oggi`: days 10 to 12 with
    // `oggi` 20 give 10 to 20.
    const bool prolungato = (stato[i] == 1 || stato[i] == 3) && b < oggi;
    return {a, prolungato ? oggi : b};
}

bool sovrapposti(int i, int j, int oggi) {
    const Tratto a = tratto(i, oggi), b = tratto(j, oggi);
    const int64_t vi = verticale[i], vj = verticale[j];
    return a.inizio <= b.fine && b.inizio <= a.fine && vi < vj + altezzabox && vj < vi + altezzabox;
}

}  // namespace

void sceglirighe(const std::vector<int>& conriga, const std::vector<int>& senzariga, int primi, int oggi) {
    std::vector<int> nuovi = senzariga;
    for (int i : conriga)
        for (int j = 0; j < primi; j++)
            if (sovrapposti(i, j, oggi)) {
                nuovi.push_back(i);
                break;
            }
    // Items being placed are left out of `occupati`, so their old rows do not count against them.
    const std::set<int> dascegliere(nuovi.begin(), nuovi.end());
    std::vector<Tratto> occupati[numerorighe];
    auto occupa = [&](int i) {
        const int64_t v = verticale[i];
        for (int k = 0; k < numerorighe; k++)
            if (v < cimariga(k) + altezzabox && cimariga(k) < v + altezzabox) occupati[k].push_back(tratto(i, oggi));
    };
    for (int i = 0; i < indice; i++)
        if (!dascegliere.count(i)) occupa(i);
    for (int i : nuovi) {
        const Tratto t = tratto(i, oggi);
        int scelta = 0;
        size_t meno = SIZE_MAX;
        // Only a strictly smaller count replaces the choice, so ties go to the topmost row, and a
        // row with none stops the search.
        for (int k = 0; k < numerorighe && meno > 0; k++) {
            size_t sopra = 0;
            for (size_t j = 0; j < occupati[k].size() && sopra < meno; j++)
                sopra += occupati[k][j].inizio <= t.fine && t.inizio <= occupati[k][j].fine;
            if (sopra < meno) {
                meno = sopra;
                scelta = k;
            }
        }
        verticale[i] = cimariga(scelta);
        // Marked at once, so the next new items see this box.
        occupati[scelta].push_back(t);
    }
}

}  // namespace nubo
