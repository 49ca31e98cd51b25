// What a sync keeps in the data folder. The file "sync" says which collection each sheet syncs
// with, a line "N|URL|USER|CAFILE" per sheet; "sync-stateN" what sheet N and its collection last
// agreed on: for each item the resource that holds it, its ETag and the item as it was then, and
// the resources it left out: for want of room in the sheet, or as unreadable.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace nubo {

struct Legame {
    int foglio = 1;
    std::string url, utente, ca;
};

// The sync file's lines, one a sheet (a sheet's last line counts). A line that cannot be read or
// that holds a password in its address is left out; `avviso` then says so in one line, never
// showing a password or a control byte.
std::vector<Legame> leggilegami(std::string& avviso);
// Writes them whole (new file, then renamed over the old one); false when it cannot.
bool scrivilegami(const std::vector<Legame>& legami);

struct Accordo {
    int item = 0;  // the item's index in its sheet
    std::string uid, href, etag;
    std::uint64_t impronta = 0;  // the item's fields when they last agreed
    bool tolto = false;          // gone from the server, and concluded here: not sent again unless changed
};

struct Statosync {
    std::string url;    // the collection this state belongs to: another one starts afresh
    std::string token;  // the server's sync-token at the last sync, "" when it gave none
    std::string ctag;   // the collection's version when the last sync found both sides agreeing, or ""
    std::vector<Accordo> accordi;
    // Resources of the server left out for want of room in the sheet, href -> ETag: not fetched
    // again while the sheet has no room, and counted at every sync.
    std::map<std::string, std::string> fuori = {};
    // Resources left out (unreadable, or a second one for an item), by href: their ETag. Fetched
    // again only once it changes, so a pass does not read them over and over.
    std::map<std::string, std::string> lasciati = {};
};

// What a sync says of the resources it left out for want of room, in one line.
std::string dettofuori(const Statosync& stato);

// Sheet n's state. A file that is there but damaged (cut off, emptied, not a state file) gives an
// empty state for its collection and `guasto` says what was wrong: the sync then finds every item
// again by its UID rather than taking the server's resources for new ones.
Statosync leggistato(int foglio, std::string& guasto);
// Why sheet n's state file is there but cannot be read at all (not a regular file, too large, not
// readable), "" when it can or is not there: the sheet is then not synced, so it stays as it is.
std::string statoilleggibile(int foglio);
// The name of sheet n's state file in the data folder, and its whole content for a state: what a
// save of the sheet takes along (allegaalsalvataggio), so that the two land together.
std::string nomestato(int foglio);
std::string testostato(const Statosync& stato);
// Writes the state alone, whole or not at all; for a sync that changed nothing in the sheet.
bool scrivistato(int foglio, const Statosync& stato);

}  // namespace nubo
