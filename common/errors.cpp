#include "common/errors.h"

#include "platform/platform.h"

namespace nubo {

void mostraerrore(const std::string& codice, const std::string& spiegazione) {
    // The window draws a save's "ERRORE 001" as it always did; the line in English says "ERROR 001".
    const std::string detto = codice.rfind("ERRORE ", 0) == 0 ? "ERROR " + codice.substr(7) : codice;
    std::string riga = "nubo: " + detto + ": " + spiegazione;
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
