#include "schedule/reminders.h"

#include <algorithm>

namespace nubo {

namespace {

bool lavoro(unsigned char stato) { return stato == 1 || stato == 3; }  // jobs, which fall due
bool aperto(unsigned char stato) { return stato >= 1 && stato <= 3; }

// A long absence is told as a year of overdue jobs at most: older ones were told long ago.
constexpr int assenzamassima = 366;

}  // namespace

Giornata giornatadi(const std::vector<Elemento>& items, const std::vector<Serie>& serie, int oggi, int dal) {
    dal = std::clamp(dal, oggi - assenzamassima, oggi);
    Giornata g;
    std::vector<std::string> scadono, scaduti, iniziano;
    const auto conta = [&](const Elemento& e) {
        if (lavoro(e.stato) && e.giornofine == oggi) {
            g.scadono++;
            scadono.push_back(e.righe[0]);
        } else if (lavoro(e.stato) && e.giornofine >= dal && e.giornofine < oggi) {
            g.scaduti++;
            scaduti.push_back(e.righe[0]);
        } else if (aperto(e.stato) && e.giornoinizio == oggi) {
            g.iniziano++;
            iniziano.push_back(e.righe[0]);
        }
    };
    for (std::size_t i = 0; i < items.size(); i++) {
        const Serie* s = i < serie.size() && !serie[i].vuota() ? &serie[i] : nullptr;
        if (!s) {
            conta(items[i]);
            continue;
        }
        for (const Occorrenza& o : occorrenzedi(*s, items[i], dal, oggi, assenzamassima + 1)) conta(o.e);
    }
    for (const auto* lista : {&scadono, &scaduti, &iniziano})
        for (const std::string& t : *lista)
            if (static_cast<int>(g.titoli.size()) < titolimassimi) g.titoli.push_back(t);
    return g;
}

}  // namespace nubo
