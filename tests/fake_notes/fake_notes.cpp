// notes::show into a list the test reads, with the service's answers due at moments of its own
// time, which runs with the fake clock.
#include "tests/fake_notes/fake_notes.h"

#include <algorithm>
#include <cstdint>
#include <deque>

#include "platform/notifications.h"
#include "platform/platform.h"

namespace {

constexpr int attesa = 5000;  // what the backend gives a notification

// A notification handed: sent at `inizio`, shown or not at `risposta` (the service's time),
// unless dropped before it was sent.
struct Consegna {
    fakenotes::Shown s;
    int64_t inizio = 0, risposta = 0;
    bool mostrata = false;
};

std::vector<Consegna> consegne;
std::deque<std::size_t> inattesa;  // those whose outcome was not taken
bool serving = true, waiting = false;
int lentezza = 0, risposte = -1;  // -1: every one answered
int64_t libero = 0;               // when the service is done with those handed so far
int64_t orologio = 0, visto = 0;  // the service's time, and the fake clock when it was last read

// The service's time: it runs on as the fake clock does, also when a new process's clock starts
// again from its first reading.
int64_t adesso() {
    const int64_t ora = plat::millisecs();
    if (ora > visto) orologio += ora - visto;
    visto = ora;
    return orologio;
}

}  // namespace

namespace fakenotes {

std::vector<Shown> shown() {
    std::vector<Shown> visti;
    for (const Consegna& c : consegne)
        if (c.mostrata && c.risposta <= adesso()) visti.push_back(c.s);
    return visti;
}

void clear() {
    consegne.clear();
    inattesa.clear();
    serving = true;
    waiting = false;
    lentezza = 0;
    risposte = -1;
    libero = 0;
}

void setrunning(bool running) { serving = running; }

void setslow(int ms) { lentezza = ms; }

void answeronly(int n) { risposte = n; }

void click() { waiting = !shown().empty(); }

}  // namespace fakenotes

namespace notes {

void show(const std::string& title, const std::string& body) {
    Consegna c{{title, body, plat::epochseconds()}};
    c.inizio = std::max(adesso(), libero);
    if (!serving) {
        c.inizio = c.risposta = adesso();
    } else if (risposte == 0) {
        c.risposta = libero = c.inizio + attesa;
    } else {
        c.risposta = libero = c.inizio + lentezza;
        c.mostrata = true;
        if (risposte > 0) risposte--;
    }
    inattesa.push_back(consegne.size());
    consegne.push_back(c);
}

Outcome outcome(int waitms) {
    if (inattesa.empty()) return Outcome::none;
    Consegna& c = consegne[inattesa.front()];
    if (c.risposta > adesso() && waitms > 0)
        plat::sleepms(static_cast<int>(std::min<int64_t>(waitms, c.risposta - adesso())));
    if (c.risposta > adesso()) return Outcome::waiting;
    inattesa.pop_front();
    return c.mostrata ? Outcome::shown : Outcome::failed;
}

void drop() {
    std::deque<std::size_t> inviate;
    for (std::size_t i : inattesa) {
        if (consegne[i].inizio <= adesso()) {
            inviate.push_back(i);
        } else {
            consegne[i].mostrata = false;
        }
    }
    inattesa = inviate;
    libero = inviate.empty() ? std::min(libero, adesso()) : consegne[inviate.back()].risposta;
}

bool clicked() {
    const bool c = waiting;
    waiting = false;
    return c;
}

void onnews(void (*)()) {}

}  // namespace notes
