// A sync's result into the item table. The sync worked on a copy of the items; the window may have
// changed the table since, and its changes are never overwritten unseen.
#pragma once

#include <vector>

#include "schedule/items.h"
#include "sync/engine.h"
#include "sync/state.h"

namespace nubo {

// The items and their origins as they are when the sync begins.
Copia copiafoglio();
// `prima`: the items the sync began with; `dopo`: as it left them. An item it changed takes that
// change (and its origin's) where the table still holds what the sync saw, else keeps the table's
// version and origin and forgets the ETag, so that the next sync finds both sides changed and
// merges them. New items go after the table's last, on their own rows where free, else on free
// ones; those with no room left are left out in the state. True when the table or the origins
// changed.
bool applicasync(const Copia& prima, const Copia& dopo, const Esitosync& r, Statosync& stato, int oggi);

}  // namespace nubo
