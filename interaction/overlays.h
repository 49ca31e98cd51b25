// What every pass draws over the board or the editor window: the ghost box of move mode, the
// settings panel and icon, the home button, the example note, the hint line, the sheet label and
// find's frame and field.
#pragma once

namespace nubo {

// The blink phase of cursors, the settings icon and the arrow under a box below the window, turned
// every 400 ms. A pass turns it before drawing anything, so that a phase drawn stays on screen
// until the next turn: turned after drawing, the phase drawn last was replaced by the next pass.
void lampeggia();
// The overlays in their fixed order, in both modes.
void disegnaoverlay();

}  // namespace nubo
