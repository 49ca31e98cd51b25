// An item's versions compared and merged field by field, as a sync settles changes made on both
// sides: pure functions of items, no network and no table.
#pragma once

#include <cstdint>

#include "schedule/items.h"
#include "schedule/series.h"

namespace nubo {

// Merges two versions of an item field by field against the one both came from: a field changed
// on one side only takes that change. False when a field changed on both sides to different values.
bool fondi(const Elemento& base, const Elemento& qui, const Elemento& la, Elemento& unito);
// A job or a stuff item concluded (as when its resource is gone from the server); others as they are.
void concludi(Elemento& e);
// Stands for every field of an item and of its series: a change of any of them is a change to
// send. An item that does not repeat stands as it did before series were kept.
std::uint64_t improntadi(const Elemento& e, const Serie& s = {});
// Merges two versions of a series against the one both came from: its rule, and each occurrence
// that differs from it, as fields of their own. False when one changed both ways differently.
bool fondiserie(const Serie& base, const Serie& qui, const Serie& la, Serie& unita);

}  // namespace nubo
