// The repeats Nubo's own control makes, as rules, and the words that tell how an item repeats.
// The control makes daily, weekly on chosen weekdays, monthly on the same day or the same weekday
// of the month, and yearly rules, every N, for ever, until a day or N times. Any other rule (from
// another calendar) is kept as it came; its words say only that it repeats.
#pragma once

#include <string>

namespace nubo {

struct Cadenza {
    enum Passo : int { mai, giorni, settimane, mesi, anni };
    int passo = mai;
    int ogni = 1;                   // every N steps, 1..99
    int settimana = 0;              // weekly: the weekdays, bit d for weekday d (0 Sunday)
    bool settimanadelmese = false;  // monthly: the same weekday of the month ("2nd Tue"), not the same day
    enum Fine : int { sempre, finoal, volte };
    int fine = sempre;
    int ultimo = 0;  // finoal: the last day an occurrence may start
    int quante = 2;  // volte: how many occurrences, the first included
    bool operator==(const Cadenza&) const = default;
};

// The rule of a series whose first occurrence starts on day `primo`, as libical writes it; "" for
// none. A weekly rule always holds the first day's weekday, so the first occurrence is one of them.
std::string regoladi(const Cadenza& c, int primo);
// The cadence a rule of a series from day `primo` is; false when the control cannot make it.
bool cadenzadi(const std::string& regola, int primo, Cadenza& c);
// "every 2 weeks: Mon Thu, until 1 mar. 2027", in the language of the run; "" for no rule.
std::string comesiripete(const std::string& regola, int primo);

}  // namespace nubo
