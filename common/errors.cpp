#include "common/errors.h"

#include "platform/platform.h"

namespace nubo {

void mostraerrore(const std::string& codice, const std::string& spiegazione) {
    std::string riga = "nubo: " + codice + ": " + spiegazione;
    for (char& c : riga)
        if (c == '\\') c = '/';  // paths as they are on disk
    plat::errorline(riga);
    plat::drawtext(codice, 20, 20);
    plat::showframe(true);
    plat::sleepms(2000);
}

void mostraerrore(const Avviso& avviso) { mostraerrore(avviso.codice, avviso.spiegazione); }

void mostraerrori(const std::vector<Avviso>& avvisi) {
    for (const Avviso& a : avvisi) mostraerrore(a);
}

}  // namespace nubo
