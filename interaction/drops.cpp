#include "interaction/drops.h"

#include <string>
#include <utility>
#include <vector>

#include "board/board.h"
#include "common/lingua.h"
#include "common/state.h"
#include "exchange/calendar.h"
#include "exchange/identity.h"
#include "exchange/text.h"
#include "interaction/drag.h"
#include "interaction/undo.h"
#include "platform/platform.h"
#include "schedule/days.h"
#include "schedule/history.h"
#include "schedule/sheetfiles.h"

namespace nubo {

namespace {

constexpr int duratalasciati = 4000;  // ms: a reason takes longer to read than an undo line

static_assert(testorifiuti + static_cast<int>(Rifiuto::pieno) - 1 == testoaltri - 1,
              "the text table says why a file was refused for each Rifiuto but nessuno, in its order");

// A file as the line names it: the last part of its path, in the 8-bit font, cut short.
std::string nomefile(const std::string& file) {
    constexpr std::size_t lungo = 24;
    const std::size_t barra = file.find_last_of('/');
    std::string nome = inlatino(barra == std::string::npos ? file : file.substr(barra + 1));
    for (char& c : nome) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || (b >= 127 && b < 160)) c = '?';
    }
    return nome.size() > lungo ? nome.substr(0, lungo) + "..." : nome;
}

// Why no file can come in now, as an entry of the text table; -1 when they can, with the data
// folder's identity, which the items' UIDs are made of.
int perchenessuno(std::string& identita) {
    if (finestrainserimento) return testoconeditor;
    if (solalettura) return testosolalettura;
    if (!foglioleggibile()) return testononletto;
    std::string errore;
    identita = identitacartella(errore);
    if (!identita.empty()) return -1;
    plat::errorline("nubo: nothing was imported: " + errore);
    return testosenzaidentita;
}

void importalasciati(const std::vector<std::string>& files) {
    std::string identita;
    if (const int perche = perchenessuno(identita); perche >= 0) {
        diciavviso(lingua[testoniente] + lingua[perche], duratalasciati);
        return;
    }
    // The drop's step holds its own items only.
    chiuditrascinamento();
    int presi = 0, entrati = 0, rifiutati = 0;
    std::string primorifiuto;
    for (const std::string& file : files) {
        std::string testo, errore;
        Rifiuto r = leggicalendario(file, testo, errore);
        if (r == Rifiuto::nessuno) {
            const Importazione fatta = importa(std::move(testo), identita, numerodatabase, giornoattuale);
            r = fatta.rifiuto;
            errore = fatta.errore;
            entrati += fatta.aggiunti + fatta.aggiornati;
        }
        if (r == Rifiuto::nessuno) {
            presi++;
            continue;
        }
        plat::errorline("nubo: nothing was imported from " + file + " (sheet " + std::to_string(numerodatabase) +
                        " is unchanged): " + errore);
        if (rifiutati++ == 0)
            primorifiuto = nomefile(file) + lingua[testononimportato] + lingua[testorifiuti + static_cast<int>(r) - 1];
    }
    std::string detto;
    if (presi > 0) detto = lingua[testoimportati + (entrati == 1 ? 0 : 1)] + quantielementi(entrati);
    if (rifiutati > 0) {
        if (!detto.empty()) detto += "; ";
        detto += primorifiuto;
        if (rifiutati > 1) detto += " (+" + std::to_string(rifiutati - 1) + lingua[testoaltri];
    }
    if (presi == 0) {
        diciavviso(detto, duratalasciati);
        return;
    }
    registrapasso(Gesto::importato, -1);
    onexample = 0;  // the note stands in for items on an empty board
    dopopasso(detto, duratalasciati);
}

}  // namespace

void filelasciati() {
    for (std::vector<std::string> files = plat::droppedfiles(); !files.empty(); files = plat::droppedfiles())
        importalasciati(files);
}

}  // namespace nubo
