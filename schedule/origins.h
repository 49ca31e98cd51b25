// Where items came from outside Nubo. An item that stands for a calendar resource of other programs
// (a sync or an import brought it in, or a sync sent it out) keeps that resource's UID, its address
// on the sync's server and the last version the server or the file gave, whole: a change made here
// is written into that version, so nothing other programs keep in it is lost, and the UID finds the
// resource again whatever else was lost. Sheet n keeps them in "origin1n.sch", saved with the
// sheet's pair under the same commit mark and backed up with it; a sheet that never met another
// program has no such file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nubo {

struct Origine {
    std::string uid;       // the resource's UID, "" when the item has none of another program's
    std::string href;      // its path on the sync's server, "" when not synced
    std::string versione;  // its last version from the server or the file, whole; "" none kept
    bool operator==(const Origine&) const = default;
    bool vuota() const { return uid.empty() && href.empty() && versione.empty(); }
};

// A kept version larger than this is not kept: the resource is fetched again when needed.
constexpr std::size_t versionemassima = 256u << 10;

// The shown sheet's origins, by item index; items past its end have none.
struct Origini {
    std::vector<Origine> voci;
    std::uint64_t generazione = 0;  // moves on with every change, so a save knows one is due
};
extern Origini origini;

// Item i's origin; an empty one when it has none.
const Origine& originedi(int i);
void mettiorigine(int i, const Origine& o);

// At most the bytes the origins file takes for an origin of UID `uid`, address `href` and a
// version of `versione` bytes.
std::size_t pesoorigine(const std::string& uid, const std::string& href, std::size_t versione);

// The origins as the file holds them: a first line "nubo-origins 1", then for each item with an
// origin a line "item|uid|href|bytes" (uid and href with "%", "|", CR and LF as %XX) followed by
// that many bytes of kept version and CR LF.
std::string testoorigini(int items);
// Reads a file's bytes into `voci`. What is damaged from some record on is left out, and `guasto`
// says where; the records before it stand.
void leggiorigini(const std::string& byte, std::vector<Origine>& voci, std::string& guasto);

void resetorigins();

}  // namespace nubo
