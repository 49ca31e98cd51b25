// A parsed iCalendar component that frees itself, and the event or to-do a resource stands for.
#pragma once

#include <libical/ical.h>

#include <memory>

namespace nubo {

struct Liberacomponente {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Componente = std::unique_ptr<icalcomponent, Liberacomponente>;

// The event or to-do of a resource's text that is not a changed occurrence (the first changed one
// when there is only those); null when it holds none.
icalcomponent* principale(icalcomponent* radice);

}  // namespace nubo
