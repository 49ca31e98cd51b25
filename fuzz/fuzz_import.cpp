// Any bytes as an .ics file imported into a sheet that holds items: the import must not crash and
// must leave the table as it was or hold exactly what it says it added; a sheet it imported must
// then go out and come back in unchanged.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/state.h"
#include "exchange/calendar.h"
#include "schedule/items.h"
#include "schedule/origins.h"
#include "schedule/series.h"
#include "tests/fake_platform/fake.h"

namespace {

const std::string identita(32, 'a');
constexpr int oggi = 3267;

std::string istantanea() {
    std::string all = std::to_string(nubo::indice) + "\n";
    for (int i = 0; i < nubo::indice; i++)
        all += std::to_string(nubo::giornoinizio[i]) + "," + std::to_string(nubo::giornofine[i]) + "," +
               std::to_string(nubo::verticale[i]) + "," + std::to_string(nubo::stato[i]) + "," +
               std::to_string(nubo::link[i]) + "," + std::to_string(nubo::tag[i]) + "," + nubo::telefono[i] + "\n" +
               nubo::riga1[i] + "\n" + nubo::riga2[i] + "\n" + nubo::riga3[i] + "\n" + nubo::riga4[i] + "\n" +
               nubo::riga5[i] + "\n";
    return all;
}

// Three items already in the sheet: a job, a note linked to it, a concluded job. The series go
// too, or one run's series would ride on the next run's items.
void foglio() {
    nubo::resetmemoria();
    nubo::resetorigins();
    nubo::resetseries();
    const int giorni[3][2] = {{3266, 3268}, {3250, 3250}, {3100, 3110}};
    const unsigned char stati[3] = {1, 2, 6};
    for (int i = 0; i < 3; i++) {
        nubo::giornoinizio[i] = giorni[i][0];
        nubo::giornofine[i] = giorni[i][1];
        nubo::verticale[i] = 20 + 50 * i;
        nubo::stato[i] = stati[i];
        nubo::link[i] = i - 1;
        nubo::riga1[i] = "item " + std::to_string(i);
    }
    nubo::indice = 3;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool pronto = false;
    if (!pronto) {
        fake::reset();
        std::filesystem::create_directories(fake::root() + "/Nubo-data");
        nubo::path = fake::root() + "\\Nubo-data";
        pronto = true;
    }
    foglio();
    const std::string prima = istantanea();
    const nubo::Importazione r =
        nubo::importa(std::string(reinterpret_cast<const char*>(data), size), identita, 1, oggi);
    if (!r.errore.empty()) {
        if (istantanea() != prima) std::abort();
        return 0;
    }
    if (nubo::indice != 3 + r.aggiunti || nubo::indice > nubo::capacita) std::abort();

    const std::string importato = istantanea();
    // A repeating item comes in as a copy per occurrence but goes out as its series, whole: a file
    // with one is not asked to come back item for item.
    std::string maiuscolo(reinterpret_cast<const char*>(data), size);
    for (char& ch : maiuscolo) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (const char* regola : {"RRULE", "RDATE", "RECURRENCE-ID"})
        if (maiuscolo.find(regola) != std::string::npos) return 0;
    std::string testo = nubo::iniziocalendario();
    nubo::aggiungifoglio(testo, identita, 1, oggi);
    const nubo::Importazione ancora = nubo::importa(testo + nubo::finecalendario(), identita, 1, oggi);
    if (!ancora.errore.empty() || ancora.aggiunti != 0 || istantanea() != importato) {
        std::fprintf(stderr, "--- imported:\n%s\n--- exported:\n%s\n--- again (%s, %d added):\n%s\n", importato.c_str(),
                     testo.c_str(), ancora.errore.c_str(), ancora.aggiunti, istantanea().c_str());
        std::abort();
    }
    return 0;
}
