/*
 * Finds the event or to-do a parsed resource stands for, searching the root's direct children when
 * the root itself is neither.
 */
#include "exchange/component.h"

namespace nubo {

icalcomponent* principale(icalcomponent* radice) {
    const auto elemento = [](icalcomponent* c) {
        const icalcomponent_kind k = icalcomponent_isa(c);
        return k == ICAL_VEVENT_COMPONENT || k == ICAL_VTODO_COMPONENT;
    };
    if (!radice) return nullptr;
    if (elemento(radice)) return radice;
    icalcomponent* primo = nullptr;
    for (icalcomponent* c = icalcomponent_get_first_component(radice, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(radice, ICAL_ANY_COMPONENT)) {
        if (!elemento(c)) continue;
        // A child with a RECURRENCE-ID is a changed occurrence, kept only as a fallback in case no
        // unchanged one follows.
        if (!icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) return c;
        if (!primo) primo = c;
    }
    return primo;
}

}  // namespace nubo
