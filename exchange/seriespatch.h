// A series changed here written into the version of its resource other programs share: the rule
// only when the series' days changed, the removed days, and its changed occurrences each patched
// as the item is, new ones made from the series' own component, those no longer changed taken out.
#pragma once

#include <libical/ical.h>

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/patch.h"
#include "schedule/items.h"
#include "schedule/series.h"

namespace nubo {

// Series `s` of item `e` into calendar `radice`, whose main component `c` (already holding `e`)
// gave series `prima` when read, its first occurrence `spostamento` days from where `e` now starts
// (a series moved whole, its changed occurrences with it, takes their components along); `cambiata` says whether
// anything of the series changed. False, with `perche`, when it cannot be written.
bool riscriviserie(icalcomponent* radice, icalcomponent* c, const Serie& prima, const Serie& s, const Elemento& e,
                   int spostamento, const std::string& collegato, const Noto& noto, int oggi, std::int64_t adesso,
                   bool& cambiata, std::string& perche);

// The changed occurrences in `radice` of the series whose main component is `c`.
std::vector<icalcomponent*> cambiatedi(icalcomponent* radice, icalcomponent* c);

// Two series alike in what the board shows of them: a changed occurrence's link is the series'.
bool stessaserie(const Serie& a, const Serie& b);

}  // namespace nubo
