// The sync commands: set a sheet's CalDAV collection up (or stop syncing it), and one sync of every
// sheet set up, both ways. They run as the other commands do: no window, the data folder's lock.
#pragma once

#include "app/commandline.h"

namespace nubo {

int impostasync(const Comando& c);
int sincronizzacartella();

}  // namespace nubo
