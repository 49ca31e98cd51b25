// The item editor: a modal form drawn over the last picture of the board, in which one item is
// created, changed or concluded. Four modes: new item, modify, conclude (with its delay variant on
// an overdue extension) and linked item.
#pragma once

#include <cstdint>
#include <string>

#include "editor/layout.h"
#include "schedule/cadence.h"
#include "schedule/series.h"

namespace nubo {

// The module's state, at its start-up values; reseteditor() puts it back whole.
struct Editore {
    // Mode.
    bool inserimento = false;  // new-item or linked-item mode: confirm appends an item
    bool modifica = false;     // modify mode
    bool concludi = false;     // conclude mode
    int hiddaselezgiono = 0;   // 1: the delay variant of the conclude mode
    int collegamento = -1;     // item a new item will link to, or -1
    bool rigalibera = false;   // the new item takes the topmost free row of its days (opened from the keyboard)

    // The form's values.
    int giornoselezionato = 0;      // first day, from which the date labels are computed
    int giornofinale = 0;           // day count; in the delay variant, days before today it ended
    int giornofinaleaperto = 0;     // the day count the modify mode opened with
    unsigned char statoevento = 0;  // state a new or modified item gets: 1 plain, 2 note, 3 stuff
    unsigned char numerotag = 0;    // icon 0..10
    std::string telemail;           // the phone line
    int apriselezionetag = 0;       // 1 while the icon row is open
    int inputtesto = 0;             // active field: 0 none, 1 description, 2 phone line
    int64_t timerannulla = 0;       // clicks on the form count only after this clock time

    // The text popup opened by a right click on the description field.
    int inym = 0;                                    // its y (its x is inx)
    int visualizzaincolla = 0, visualizzacopia = 0;  // its paste and copy buttons are shown
    std::string clip;                                // the clipboard text of the last paste

    // Repeats. The occurrence of a series edited alone, nonripete when the item (a whole series)
    // is. The rule the form holds, with the days its own dates lie from the board's, and the
    // cadence the control shows; an untouched rule of another calendar is kept as it came.
    int occorrenzaeditata = nonripete;
    std::string regola;
    int scartoregola = 0;
    Cadenza cadenza;
    bool cadenzacambiata = false;
    int apriripeti = 0;  // 1 while the repeat row is open

    // The control Tab gave the focus to, framed: Enter or Space presses it. A field's focus is
    // inputtesto's.
    bool fuococontrollo = false;
    Rett controllo{};

    int filadisegnata = 0;  // the row drawn below the form last pass: 0 none, 1 icons, 2 repeat
};
extern Editore editore;
inline bool& inserimento = editore.inserimento;
inline bool& modifica = editore.modifica;
inline bool& concludi = editore.concludi;
inline int& hiddaselezgiono = editore.hiddaselezgiono;
inline int& collegamento = editore.collegamento;
inline int& giornoselezionato = editore.giornoselezionato;
inline int& giornofinale = editore.giornofinale;
inline int& giornofinaleaperto = editore.giornofinaleaperto;
inline unsigned char& statoevento = editore.statoevento;
inline unsigned char& numerotag = editore.numerotag;
inline std::string& telemail = editore.telemail;
inline int& apriselezionetag = editore.apriselezionetag;
inline int& inputtesto = editore.inputtesto;
inline int64_t& timerannulla = editore.timerannulla;
inline int& inym = editore.inym;
inline int& visualizzaincolla = editore.visualizzaincolla;
inline int& visualizzacopia = editore.visualizzacopia;
inline std::string& clip = editore.clip;
inline int& occorrenzaeditata = editore.occorrenzaeditata;
inline int& apriripeti = editore.apriripeti;

// Openings from the item menu: each closes the menu and hides the hint line.
void aprinuovo();  // a new item on the day under the right click
// The item of entry `selezione`; of a repeating item, occurrence `sola` alone, or with nonripete
// the whole series.
void aprimodifica(int sola = nonripete);
void apriconcludi();  // the item or occurrence of entry `selezione`, or its overdue extension
void aprilinkato();   // a new item linked to the item of entry `selezione`

// One editor pass: the form, its clicks, typing and keys, the text and the popup.
void finestraeditor();

void reseteditor();

}  // namespace nubo
