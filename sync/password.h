// The password of a sheet's collection: the desktop's keyring first, then the environment's
// NUBO_SYNC_PASSWORD, then the file sync-password in the data folder, which is refused when anyone
// but the user may read it. Nubo itself never writes it anywhere.
#pragma once

#include <string>

#include "sync/state.h"

namespace nubo {

// "" with `perche` saying why when there is none to use.
std::string passwordsync(const Legame& l, std::string& perche);

}  // namespace nubo
