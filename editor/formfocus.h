// The editor without a mouse: Tab and Shift+Tab go round its fields and controls in reading order
// (the repeat row's chips after its line and the icon row's icons after its button while they
// are open); a control with the focus is framed, and Enter or Space presses it as a click would.
#pragma once

namespace nubo {

// A character typed in the editor: true when it was Tab, Enter or Space for the focus.
bool tastofuoco(int c);
// The frame of the control with the focus, over the form.
void disegnafuocomodulo();

}  // namespace nubo
