// The settings panel opened by the icon in the top right corner: five check boxes (light theme,
// reduced graphic details, the 1800 x 970 and 1400 x 840 windows, left-aligned texts), each taking
// effect at once and remembered by an empty marker file in the data folder, the update check, and
// the hour of the day's reminder (interaction/reminders.h).
#pragma once

#include <string>

namespace nubo {

// The module's state, at its start-up values; resetsettings() puts it back whole.
struct Pannello {
    int settings = -1;           // 1 while the panel is open, -1 closed
    std::string ultimaversione;  // first line of the release file at the last check, or empty
};
extern Pannello pannello;
inline int& settings = pannello.settings;
inline std::string& ultimaversione = pannello.ultimaversione;

// Left click, third step: the panel's rows.
void clickpannello();
// Left click, fifth step: the settings icon opens and closes the panel.
void clickicona();
// The panel, drawn over both modes while it is open.
void disegnapannello();

// Opens the window at schermox x schermoy, or at 1200 x 720 when the screen gives less width, and
// sets the board's columns and rows to match; true when it fell back.
bool aprifinestra();

void resetsettings();

}  // namespace nubo
