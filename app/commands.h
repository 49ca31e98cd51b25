// The commands of the command line that open no window: help, version, and the iCalendar export
// and import of a data folder's sheets. They initialise no video and no sound, take the data
// folder's lock while they work and never run while a Nubo window holds it.
#pragma once

#include "app/commandline.h"

namespace nubo {

// Runs a command that is not the window and returns the exit status: 0 done, 1 failed (one line on
// standard error says why; no sheet was changed), 2 a wrong command line.
int eseguicomando(const Comando& comando);

// Shared by the commands.
std::string sudisco(std::string s);      // a path as it is on disk
int fallito(const std::string& perche);  // one line on standard error; 1
int prendicartella(bool crea);           // the data folder's lock; 0, or the exit status told
std::string caricafoglio(int n);         // sheet n into the table; "" or why it cannot be used

}  // namespace nubo
