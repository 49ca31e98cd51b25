/*
 * Keeps the shown sheet's origins in a vector indexed by item, and turns them into and out of the
 * origins file's text. mettiorigine grows the vector on demand and moves generazione only on a
 * real change; testoorigini writes one record per non-empty origin below the item count, and
 * leggiorigini reads records until the first damaged one.
 */
#include "schedule/origins.h"

#include "schedule/fieldcoding.h"
#include "schedule/items.h"

namespace nubo {

Origini origini;

namespace {

const std::string intestazione = "nubo-origins 1";

}  // namespace

const Origine& originedi(int i) {
    static const Origine nessuna;
    // Negative or past-the-end indexes share one static empty origin.
    return i >= 0 && i < static_cast<int>(origini.voci.size()) ? origini.voci[static_cast<size_t>(i)] : nessuna;
}

void mettiorigine(int i, const Origine& o) {
    // Out-of-range slots and unchanged values return before generazione moves, so no save is
    // marked due for them.
    if (i < 0 || i >= capacita || originedi(i) == o) return;
    if (i >= static_cast<int>(origini.voci.size())) origini.voci.resize(static_cast<size_t>(i) + 1);
    origini.voci[static_cast<size_t>(i)] = o;
    if (o.versione.size() > versionemassima) origini.voci[static_cast<size_t>(i)].versione.clear();
    origini.generazione++;
}

std::size_t pesoorigine(const std::string& uid, const std::string& href, std::size_t versione) {
    // Its line: the item's number, the UID and address with each byte at most "%XX", the version's
    // length, the separators and line ends; then the version and a line end.
    return 32 + 3 * (uid.size() + href.size()) + versione;
}

std::string testoorigini(int items) {
    std::string t = intestazione + "\r\n";
    for (int i = 0; i < items && i < static_cast<int>(origini.voci.size()); i++) {
        const Origine& o = origini.voci[static_cast<size_t>(i)];
        if (o.vuota()) continue;
        t += std::to_string(i) + "|" + cifrato(o.uid) + "|" + cifrato(o.href) + "|" +
             std::to_string(o.versione.size()) + "\r\n" + o.versione + "\r\n";
    }
    return t;
}

void leggiorigini(const std::string& byte, std::vector<Origine>& voci, std::string& guasto) {
    voci.clear();
    size_t p = byte.find("\r\n");
    if (p == std::string::npos || byte.compare(0, p, intestazione) != 0) {
        guasto = "it does not begin as an origins file";
        return;
    }
    p += 2;
    while (p < byte.size()) {
        const size_t fine = byte.find("\r\n", p);
        const std::string riga = byte.substr(p, fine == std::string::npos ? std::string::npos : fine - p);
        size_t campi[3] = {};
        int n = 0;
        for (size_t k = 0; k < riga.size() && n < 3; k++)
            if (riga[k] == '|') campi[n++] = k;
        size_t item = 0, lunghezza = 0;
        Origine o;
        const size_t corpo = fine == std::string::npos ? byte.size() : fine + 2;
        // A record is damaged when it has no line end, fewer than three separators, an item over
        // capacita - 1, a bad escape, a length over versionemassima, or version bytes not followed
        // by CR LF inside the file.
        if (fine == std::string::npos || n < 3 || !numero(riga.substr(0, campi[0]), capacita - 1, item) ||
            !decifrato(riga.substr(campi[0] + 1, campi[1] - campi[0] - 1), o.uid) ||
            !decifrato(riga.substr(campi[1] + 1, campi[2] - campi[1] - 1), o.href) ||
            !numero(riga.substr(campi[2] + 1), versionemassima, lunghezza) || corpo + lunghezza + 2 > byte.size() ||
            byte.compare(corpo + lunghezza, 2, "\r\n") != 0) {
            guasto = "a record after byte " + std::to_string(p) + " is damaged";
            return;
        }
        // The version is read by its length, so a CR LF inside it does not end the record.
        o.versione = byte.substr(corpo, lunghezza);
        // A later record for the same item replaces an earlier one; skipped items stay empty
        // origins.
        if (item >= voci.size()) voci.resize(item + 1);
        voci[item] = std::move(o);
        p = corpo + lunghezza + 2;
    }
}

void resetorigins() { origini = Origini{}; }

}  // namespace nubo
