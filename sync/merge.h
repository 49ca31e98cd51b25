// An item's versions compared and merged field by field, as a sync settles changes made on both
// sides: pure functions of items, no network and no table.
#pragma once

#include <cstdint>

#include "schedule/items.h"

namespace nubo {

// Merges two versions of an item field by field against the one both came from: a field changed
// on one side only takes that change. False when a field changed on both sides to different values.
bool fondi(const Elemento& base, const Elemento& qui, const Elemento& la, Elemento& unito);
// A job or a stuff item concluded (as when its resource is gone from the server); others as they are.
void concludi(Elemento& e);
// Stands for every field of an item: a change of any of them is a change to send.
std::uint64_t improntadi(const Elemento& e);

}  // namespace nubo
