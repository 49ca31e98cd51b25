/*
 * Reads a sheet's two files, and its repeats and origins files, straight from the data folder
 * through the bounded platform read, splitting lines with the sheetlines helpers; nothing loaded
 * is consulted or changed.
 */
#include "schedule/sheetreader.h"

#include <algorithm>
#include <string>

#include "common/state.h"
#include "platform/platform.h"
#include "schedule/items.h"
#include "schedule/sheetfiles.h"

namespace nubo {

namespace {

// The lines of a sheet file, or false when a load would refuse it.
bool righefile(const std::string& nome, std::vector<std::string>& righe) {
    std::string bytes;
    // A negative result refuses the file and 1 brings its bytes; any other result leaves `righe`
    // as passed, empty from leggifoglio.
    const int esito = plat::readfile(nellacartella(nome), limitefile, bytes);
    if (esito < 0) return false;
    if (esito == 1) righe = righedi(bytes);
    return true;
}

}  // namespace

std::vector<Voce> leggifoglio(int n, bool* leggibile) {
    std::vector<Voce> voci;
    std::vector<std::string> dati, testi;
    // The text file is read only when the data file was, and unequal line counts make the sheet
    // unreadable.
    const bool ok = righefile(nomedati(n), dati) && righefile(nometesti(n), testi) && dati.size() == testi.size();
    if (leggibile) *leggibile = ok;
    if (!ok) return voci;
    // Lines past `capacita` are dropped here, though a load keeps them to write back.
    const size_t quante = std::min<size_t>(dati.size(), capacita);
    voci.reserve(quante);
    for (size_t i = 0; i < quante; i++) voci.push_back({campidati(dati[i]), campitesti(testi[i])});
    return voci;
}

std::vector<Serie> leggiseriefoglio(int n) {
    std::vector<Serie> serie;
    std::string bytes, guasto;
    if (plat::readfile(nellacartella(nomeserie(n)), limitefile, bytes) == 1) leggiserie(bytes, serie, guasto);
    return serie;
}

std::vector<Origine> leggioriginifoglio(int n) {
    std::vector<Origine> origini;
    std::string bytes, guasto;
    if (plat::readfile(nellacartella(nomeorigini(n)), limitefile, bytes) == 1) leggiorigini(bytes, origini, guasto);
    return origini;
}

}  // namespace nubo
