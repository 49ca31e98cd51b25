// Reminders on the desktop. The day's reminder: once a day, at the user's hour (a row of the
// settings panel), one notification for each sheet with something to tell (schedule/reminders.h).
// Alarms: an item whose calendar resource carries alarms (VALARM) is reminded at each alarm's moment
// (exchange/alarms.h). Whichever shows one first, the window or `nubo --remind`, shows it for both:
// the file "reminded" in the data folder keeps the day of the last day's reminder and the moment up
// to which alarms were shown, and "reminded.lock" keeps the two from showing them together.
#pragma once

#include <climits>
#include <cstdint>
#include <string>

namespace nubo {

constexpr int orericordo[] = {0, 7, 8, 9, 10};  // the hours the row offers, 0 for none

struct Ricordi {
    int ora = 8;          // hour of the day's reminder, 0 for none: marker "remind<ora>" (none: 8)
    int fatto = INT_MIN;  // the day this run last found reminded
    // The next alarm's moment (seconds since 1970), INT64_MAX none in the next two days, of each
    // sheet and of all, worked out from the sheets as they were after `eventi` loads and saves on
    // day `giornoallarmi`.
    int64_t allarmi[3] = {INT64_MAX, INT64_MAX, INT64_MAX};
    int64_t allarme = INT64_MAX;
    int eventi = -1, giornoallarmi = INT_MIN;
    bool cambiati[3] = {false, false, false};  // sheets whose files changed beside the one shown
};
extern Ricordi ricordi;

void leggiora();         // the hour from the data folder's markers
void cambiaora();        // the next hour the row offers, remembered
std::string testoora();  // the row's text in the run's language

enum class Ricordo { presto, inviato, giainviato, spento, niente, senzaservizio, illeggibile };
// Shows the day's reminder of the moment `adesso` (seconds since 1970) when its hour has come and
// it was not shown that day. With `tabella` the shown sheet is taken from the item table, the
// others from their files; without, all three from their files. `illeggibile` names the sheet in
// `foglio`.
Ricordo ricorda(int64_t adesso, bool tabella, int* foglio = nullptr);

// Shows the alarms that went off after the last ones shown (a day back at most) up to `adesso`.
// `senzaservizio` and `illeggibile` as ricorda; `niente` when none.
Ricordo suonaallarmi(int64_t adesso, int* foglio = nullptr);

// The window's turn: the day's reminder once its hour comes, alarms at their moments. The loop's
// wait ends at svegliaricordi() (plat::millisecs() time).
void passoricordi();
int64_t svegliaricordi();

// Sheet n's files changed while another sheet was shown (its sync saved them): its alarms are worked
// out again at the next pass.
void allarmicambiati(int n);

// A click on a reminder: the window comes forward on today.
void clicricordo();

void resetreminders();

}  // namespace nubo
