// Calendar files dropped on the window: each drop's .ics files are imported into the sheet shown
// as the command line's --import-ics imports them, each file all or nothing, the whole drop one
// undo step; the undo line says how many items came in, or why a file or the drop changed nothing.
#pragma once

namespace nubo {

// Every pass, board or editor: takes the drops that came since the last pass.
void filelasciati();

}  // namespace nubo
