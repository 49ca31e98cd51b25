/*
 * Picks the run's language from the command line, the locale variables or the build's default.
 */
#include "app/language.h"

#include <string_view>

#include "common/lingua.h"

namespace nubo {

int linguadellocale(const char* lcall, const char* lcmessages, const char* lang) {
    // The first variable set and not empty decides even when it names no language: LC_ALL=C with
    // LANG=it_IT gives 0.
    for (const char* v : {lcall, lcmessages, lang}) {
        if (!v || !*v) continue;
        const std::string_view valore(v);
        // The portable locale names no language: the build's default stands.
        if (valore == "C" || valore == "POSIX" || valore.starts_with("C.")) return 0;
        return valore.starts_with("it") ? italiano : inglese;
    }
    return 0;
}

int linguadiavvio(int dariga, const char* lcall, const char* lcmessages, const char* lang) {
    if (dariga) return dariga;
    const int dallocale = linguadellocale(lcall, lcmessages, lang);
    return dallocale ? dallocale : linguacompilazione;
}

}  // namespace nubo
