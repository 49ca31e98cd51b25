// notes::show into a list the test reads.
#include "tests/fake_notes/fake_notes.h"

#include "platform/notifications.h"

namespace {

std::vector<fakenotes::Shown> list;
bool serving = true, waiting = false;

}  // namespace

namespace fakenotes {

const std::vector<Shown>& shown() { return list; }

void clear() {
    list.clear();
    serving = true;
    waiting = false;
}

void setrunning(bool running) { serving = running; }

void click() { waiting = !list.empty(); }

}  // namespace fakenotes

namespace notes {

bool show(const std::string& title, const std::string& body) {
    if (!serving) return false;
    list.push_back({title, body});
    return true;
}

bool clicked() {
    const bool c = waiting;
    waiting = false;
    return c;
}

void onclick(void (*)()) {}

}  // namespace notes
