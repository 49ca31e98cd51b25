// Reminders on the desktop. The day's reminder: once a day, at the user's hour (a row of the
// settings panel), one notification for each sheet with something to tell (schedule/reminders.h).
// Alarms: an item whose calendar resource carries alarms (VALARM) is reminded at each alarm's moment
// (exchange/alarms.h). Whichever shows one first, the window or `nubo --remind`, shows it for both:
// the file "reminded" in the data folder keeps what was shown (schedule/reminders.h), and
// "reminded.lock" keeps the two from showing them together. Notifications are handed to the
// service and their outcomes taken later (platform/notifications.h), so that a slow service never
// holds the window: the lock is held until the last has come, each one shown written at once.
#pragma once

#include <climits>
#include <cstdint>
#include <deque>
#include <string>

#include "schedule/reminders.h"

namespace nubo {

constexpr int orericordo[] = {0, 7, 8, 9, 10};  // the hours the row offers, 0 for none

// A notification handed to the service, and what "reminded" says once it is shown.
struct Invio {
    int foglio = 0;  // 1..3: that sheet's reminder of day `giorno`; 0: an alarm
    int giorno = INT_MIN;
    int64_t allarmi = INT64_MIN;  // an alarm: Fatto's moment and count once it is shown
    int almomento = 0;
};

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
    bool suonare = false;                      // alarms went off and are still to be shown
    // The notifications handed whose outcome is still to come, oldest first; "reminded" as read
    // and as written since; the lock, held while any is out; whether one of the turn was not
    // shown; how many this run handed and how many of those were shown.
    std::deque<Invio> invii;
    Fatto registro;
    int lucchetto = 0;
    bool mancato = false;
    int inviati = 0, mostrati = 0;
    int64_t riprova = 0;  // plat::millisecs() at which a turn kept back by another Nubo's is tried again
};
extern Ricordi ricordi;

void leggiora();         // the hour from the data folder's markers
void cambiaora();        // the next hour the row offers, remembered
std::string testoora();  // the row's text in the run's language

enum class Ricordo {
    presto,
    inviato,
    giainviato,
    spento,
    niente,
    senzaservizio,
    illeggibile,
    inviando,  // handed to the service: prendiesiti takes the outcomes
    occupato,  // another Nubo held "reminded.lock" for all the wait
};
// Hands the day's reminder of the moment `adesso` (seconds since 1970) when its hour has come and
// it was not shown that day to a sheet with something to tell. With `tabella` the shown sheet is
// taken from the item table, the others from their files; without, all three from their files.
// `attesa`: ms to wait for another Nubo's lock. `illeggibile` names the sheet in `foglio`.
Ricordo ricorda(int64_t adesso, bool tabella, int attesa, int* foglio = nullptr);

// Hands the alarms that went off after the last ones shown (a day back at most) up to `adesso`, in
// the order they went off. `attesa`, `illeggibile` as ricorda; `niente` when none.
Ricordo suonaallarmi(int64_t adesso, int attesa, int* foglio = nullptr);

// Takes the outcomes of the notifications handed, waiting for them until `fino` (plat::millisecs()
// time), and writes each one shown to "reminded": `inviato` when all were shown, `senzaservizio`
// when one was not (those not sent yet are dropped then), `inviando` when some are still out at
// `fino`. The lock is let go once none is out.
Ricordo prendiesiti(int64_t fino);
// Sends no more, as `nubo --remind` out of time or a window that closes: those not sent yet are
// dropped, the one under way is waited for (it may still be shown, and is written then), and the
// lock is let go. What was not shown is left to the next turn.
void smettidinviare();

// The window's turn: the day's reminder once its hour comes, alarms at their moments, the outcomes
// as they come. The loop's wait ends at svegliaricordi() (plat::millisecs() time); an outcome wakes
// it too.
void passoricordi();
int64_t svegliaricordi();

// Sheet n's files changed while another sheet was shown (its sync saved them): its alarms are worked
// out again at the next pass.
void allarmicambiati(int n);

// A click on a reminder: the window comes forward on today.
void clicricordo();

void resetreminders();

}  // namespace nubo
