// A sync's result into the item table. The sync worked on a copy of the items; the window may have
// changed the table since, and its changes are never overwritten unseen.
#pragma once

#include <vector>

#include "schedule/items.h"
#include "sync/engine.h"
#include "sync/state.h"

namespace nubo {

// The items as they were when the sync began.
std::vector<Elemento> copiaitems();
// `prima`: the items the sync began with; `dopo`: as it left them. An item it changed takes that
// change where the table still holds what the sync saw, else keeps the table's version and forgets
// the ETag, so that the next sync finds both sides changed and keeps both. New items go after the
// table's last, on their own rows where free, else on free ones. True when the table changed.
bool applicasync(const std::vector<Elemento>& prima, const std::vector<Elemento>& dopo, const Esitosync& r,
                 Statosync& stato, int oggi);

}  // namespace nubo
